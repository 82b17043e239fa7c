#pragma once

#include <QString>
#include <optional>

// The rules of the inspector's whole-number entry box: digits only, shown and read as whole
// numbers, and held to its range however the edit ends (Return, a click elsewhere, the focus
// moving on), so a typed 99999999 never reaches the canvas.
struct NumberFieldRange {
    double lower = 0;
    double upper = 0;

    // The value held to the range: at or below the lower bound gives it, then at most the upper
    // bound. A value that is not a number gives the lower bound.
    double clamp(double value) const;
};

// True when every character is a decimal digit (an empty text too): such a text may stand while
// it is typed; anything else throws the edit away.
bool isNumberFieldText(const QString& text);
// The value as the field shows it: rounded to a whole number, or "—" when it has none.
QString numberFieldText(double value);
// What an ended edit commits: the typed whole number held to the range, or none when nothing
// usable was typed (the field then shows its value again).
std::optional<double> committedNumberFieldValue(const QString& text, const NumberFieldRange& range);
// What assistive technology reads for the caption: "W" is "Width", "H" "Height", "X" and "Y"
// "X position" and "Y position"; any other caption is read as it stands.
QString numberFieldAccessibleName(const QString& caption);
