#pragma once

#include <QString>

// The numbers the settings controls show, through the guarded whole-number conversions of
// Platform/WholeNumber.h: "—" where no whole number exists.
namespace SettingsReadouts {

// "56 px" for 56.9; its spoken form "56 pixels" ("1 pixel" for one).
QString pixelText(double value);
QString pixelAccessibleText(double value);
// "13%" for 0.125 (rounded); its spoken form "13 percent".
QString percentText(double fraction);
QString percentAccessibleText(double fraction);
// "85%" for 0.859 (truncated), as the quality readout shows it; its spoken form "85 percent".
QString truncatedPercentText(double fraction);
QString truncatedPercentAccessibleText(double fraction);

} // namespace SettingsReadouts
