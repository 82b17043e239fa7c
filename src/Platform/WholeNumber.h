#pragma once

#include <QString>
#include <QtGlobal>
#include <optional>

// Every number shown as a whole number (the inspector's fields, the settings' readouts) goes
// through these: a value that is not finite or lies beyond a 64-bit whole number has no readout
// (converting it would be undefined), and a stored preference may hold any double.

// The value with its fraction cut off, or none.
std::optional<qint64> truncatedWholeNumber(double value);
// The value rounded to the nearest whole number, halves away from zero, or none.
std::optional<qint64> roundedWholeNumber(double value);
// The number in decimal, or an em dash "—" when there is none.
QString wholeNumberText(const std::optional<qint64>& number);
