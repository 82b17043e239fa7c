/*
 * Checks, formats and commits the text of a whole-number field. A commit passes the digit test
 * first, is then summed up digit by digit and ends in the range clamp.
 */
#include "Editor/View/NumberFieldRules.h"

#include "Platform/WholeNumber.h"

#include <algorithm>
#include <cmath>

double NumberFieldRange::clamp(double value) const {
    // NaN needs its own test: it fails the comparison, and std::min would then return it.
    if (std::isnan(value) || value <= lower) {
        return lower;
    }
    return std::min(value, upper);
}

bool isNumberFieldText(const QString& text) {
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); });
}

QString numberFieldText(double value) {
    return wholeNumberText(roundedWholeNumber(value));
}

std::optional<double> committedNumberFieldValue(const QString& text, const NumberFieldRange& range) {
    // The empty text is tested separately because the digit check accepts it.
    if (text.isEmpty() || !isNumberFieldText(text)) {
        return std::nullopt;
    }
    // Any script's decimal digits; a run too long for a double becomes infinity, held to the range.
    double typed = 0;
    for (const QChar c : text) {
        // With an upper bound of 100, typing 250 runs through 2, 25 and 250 and commits 100.
        typed = typed * 10 + c.digitValue();
    }
    return range.clamp(typed);
}

QString numberFieldAccessibleName(const QString& caption) {
    if (caption == QStringLiteral("W")) {
        return QStringLiteral("Width");
    }
    if (caption == QStringLiteral("H")) {
        return QStringLiteral("Height");
    }
    if (caption == QStringLiteral("X")) {
        return QStringLiteral("X position");
    }
    if (caption == QStringLiteral("Y")) {
        return QStringLiteral("Y position");
    }
    return caption;
}
