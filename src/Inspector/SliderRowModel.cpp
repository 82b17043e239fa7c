/*
 * Turns a row's raw value into shown and spoken text and keeps slider values inside the row's
 * bounds.
 */
#include "Inspector/SliderRowModel.h"

#include "Platform/SpokenQuantity.h"
#include "Platform/WholeNumber.h"

#include <algorithm>
#include <cmath>

QString SliderRowSpec::valueText(double value) const {
    return wholeNumberText(roundedWholeNumber(value * displayMultiplier)) + suffix;
}

QString SliderRowSpec::spokenText(double value) const {
    const SpokenUnit unit = suffix == QLatin1String("px")        ? SpokenUnit::pixels
                            : suffix == QStringLiteral("\u00B0") ? SpokenUnit::degrees
                            : suffix == QLatin1String("%")       ? SpokenUnit::percent
                                                                 : SpokenUnit::none;
    return spokenQuantity(roundedWholeNumber(value * displayMultiplier), unit);
}

double SliderRowSpec::clamped(double value) const {
    // NaN is caught here because ordering comparisons with it are false and std::min would hand it
    // back.
    if (std::isnan(value) || value <= lower) {
        return lower;
    }
    return std::min(value, upper);
}

double SliderRowSpec::adjusted(double value, int direction) const {
    // Bounds 0 to 80 give a step of 4, so 78 goes up to 80, not 82; only the sign of the direction
    // counts.
    const double step = (upper - lower) / 20;
    if (direction > 0) {
        return clamped(value + step);
    }
    if (direction < 0) {
        return clamped(value - step);
    }
    return value;
}
