/*
 * Turns a control's number into the text it shows and the text a screen reader speaks; both forms
 * of a pair use the same conversion, so they name the same number.
 */
#include "Settings/SettingsReadouts.h"

#include "Platform/SpokenQuantity.h"
#include "Platform/WholeNumber.h"

namespace SettingsReadouts {

QString pixelText(double value) {
    return wholeNumberText(truncatedWholeNumber(value)) + QStringLiteral(" px");
}

QString pixelAccessibleText(double value) {
    return spokenQuantity(truncatedWholeNumber(value), SpokenUnit::pixels);
}

QString percentText(double fraction) {
    return wholeNumberText(roundedWholeNumber(fraction * 100)) + QLatin1Char('%');
}

QString percentAccessibleText(double fraction) {
    return spokenQuantity(roundedWholeNumber(fraction * 100), SpokenUnit::percent);
}

// Cuts instead of rounding: 0.859 gives 85.9 and then "85%", where percentText would give "86%".
QString truncatedPercentText(double fraction) {
    return wholeNumberText(truncatedWholeNumber(fraction * 100)) + QLatin1Char('%');
}

QString truncatedPercentAccessibleText(double fraction) {
    return spokenQuantity(truncatedWholeNumber(fraction * 100), SpokenUnit::percent);
}

} // namespace SettingsReadouts
