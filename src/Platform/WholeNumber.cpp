/*
 * Turns doubles into whole numbers by cutting or rounding first and checking the range after, and
 * whole numbers into text.
 */
#include "Platform/WholeNumber.h"

#include <cmath>

namespace {

// 2^63: the first double past the largest qint64; every double below it converts exactly.
constexpr double wholeNumberLimit = 9223372036854775808.0;

std::optional<qint64> wholeNumberOf(double whole) {
    // The bounds differ on purpose: -2^63 fits a qint64 and passes, while 2^63 is one too large
    // and is refused.
    if (!std::isfinite(whole) || whole >= wholeNumberLimit || whole < -wholeNumberLimit) {
        return std::nullopt;
    }
    return static_cast<qint64>(whole);
}

} // namespace

std::optional<qint64> truncatedWholeNumber(double value) {
    return wholeNumberOf(std::trunc(value));
}

std::optional<qint64> roundedWholeNumber(double value) {
    return wholeNumberOf(std::round(value));
}

QString wholeNumberText(const std::optional<qint64>& number) {
    return number ? QString::number(*number) : QStringLiteral("\u2014");
}
