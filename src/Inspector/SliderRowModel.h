#pragma once

#include <QString>

// What one of the inspector's slider rows is: its title (also the base of its undo name and its
// accessibility identifier), its bounds, the unit written after the number, and the factor applied
// before the number is shown (100 shows a fraction as a whole number).
struct SliderRowSpec {
    QString title;
    double lower = 0;
    double upper = 1;
    QString suffix;
    double displayMultiplier = 1;

    bool operator==(const SliderRowSpec&) const = default;

    // "Change " and the title: the undo step of one drag, click or assistive adjustment.
    QString undoName() const { return QStringLiteral("Change ") + title; }
    // "inspector.slider." and the title in lower case, spaces kept.
    QString identifier() const { return QStringLiteral("inspector.slider.") + title.toLower(); }
    // value × multiplier rounded to a whole number (halves away from zero), then the suffix with no
    // space: 56px, 13, -1°. A value with no whole number reads "—".
    QString valueText(double value) const;
    // The same number in words with the unit the suffix stands for, as assistive tools read it:
    // "56 pixels", "-1 degree", "37".
    QString spokenText(double value) const;
    // One assistive step up (`direction` > 0) or down (< 0) from `value`: a twentieth of the range,
    // held to the bounds; any other direction leaves the value as it is.
    double adjusted(double value, int direction) const;
    // The value held to the bounds.
    double clamped(double value) const;
};

// The slider's integer positions: the range cut into this many steps, so a drag is smooth.
inline constexpr int sliderRowResolution = 1000;
