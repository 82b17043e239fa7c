#pragma once

#include <QString>
#include <QtGlobal>
#include <optional>

// A value as assistive tools read it: the number in words with its unit, where the screen shows a
// symbol ("14px", "0°", "85%"). Every control that speaks a measured value words it here, so the
// inspector, the style bar and Settings say the same thing for the same value.

enum class SpokenUnit { none, pixels, degrees, percent, times };

// "14 pixels", "1 pixel", "0 degrees", "85 percent", "2.5 times"; the number alone for `none`.
// `number` is the number as the control shows it (already rounded or cut its own way).
QString spokenQuantity(const QString& number, SpokenUnit unit);
// The same for a whole number; a value without one (see WholeNumber.h) is read as "—" alone.
QString spokenQuantity(const std::optional<qint64>& number, SpokenUnit unit);
