#include "Settings/SettingsReadouts.h"

#include "Platform/WholeNumber.h"

namespace SettingsReadouts {

QString pixelText(double value) {
    return wholeNumberText(truncatedWholeNumber(value)) + QStringLiteral(" px");
}

QString pixelAccessibleText(double value) {
    return wholeNumberText(truncatedWholeNumber(value)) + QStringLiteral(" pixels");
}

QString percentText(double fraction) {
    return wholeNumberText(roundedWholeNumber(fraction * 100)) + QLatin1Char('%');
}

QString percentAccessibleText(double fraction) {
    return wholeNumberText(roundedWholeNumber(fraction * 100)) + QStringLiteral(" percent");
}

QString truncatedPercentText(double fraction) {
    return wholeNumberText(truncatedWholeNumber(fraction * 100)) + QLatin1Char('%');
}

} // namespace SettingsReadouts
