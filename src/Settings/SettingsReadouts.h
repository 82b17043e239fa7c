#pragma once

#include <QString>
#include <QtGlobal>
#include <optional>

// The numbers the settings controls and captions show. A stored preference can hold any double
// (someone may edit the file), and turning a non-finite or huge double into an integer is
// undefined, so every readout goes through these guarded conversions and shows "—" where no whole
// number exists.
namespace SettingsReadouts {

// Truncated toward zero; nothing when `value` is not finite or does not fit 64 bits.
std::optional<qint64> truncatedWhole(double value);
// Rounded to the nearest, halves away from zero; nothing as above.
std::optional<qint64> roundedWhole(double value);
// Plain decimal digits without grouping, or "—".
QString wholeText(std::optional<qint64> number);

// "56 px" for 56.9; its spoken form "56 pixels".
QString pixelText(double value);
QString pixelAccessibleText(double value);
// "13%" for 0.125 (rounded); its spoken form "13 percent".
QString percentText(double fraction);
QString percentAccessibleText(double fraction);
// "85%" for 0.859 (truncated), as the quality readout shows it.
QString truncatedPercentText(double fraction);

} // namespace SettingsReadouts
