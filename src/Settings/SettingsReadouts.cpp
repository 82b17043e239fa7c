#include "Settings/SettingsReadouts.h"

#include <cmath>

namespace SettingsReadouts {

namespace {

// 2^63: the first double that no longer fits a qint64; -2^63 still does.
constexpr double wholeLimit = 9223372036854775808.0;

std::optional<qint64> fitting(double whole) {
    if (!std::isfinite(whole) || whole >= wholeLimit || whole < -wholeLimit) {
        return std::nullopt;
    }
    return static_cast<qint64>(whole);
}

} // namespace

std::optional<qint64> truncatedWhole(double value) {
    return fitting(std::trunc(value));
}

std::optional<qint64> roundedWhole(double value) {
    return fitting(std::round(value));
}

QString wholeText(std::optional<qint64> number) {
    return number ? QString::number(*number) : QStringLiteral("\u2014");
}

QString pixelText(double value) {
    return wholeText(truncatedWhole(value)) + QStringLiteral(" px");
}

QString pixelAccessibleText(double value) {
    return wholeText(truncatedWhole(value)) + QStringLiteral(" pixels");
}

QString percentText(double fraction) {
    return wholeText(roundedWhole(fraction * 100)) + QLatin1Char('%');
}

QString percentAccessibleText(double fraction) {
    return wholeText(roundedWhole(fraction * 100)) + QStringLiteral(" percent");
}

QString truncatedPercentText(double fraction) {
    return wholeText(truncatedWhole(fraction * 100)) + QLatin1Char('%');
}

} // namespace SettingsReadouts
