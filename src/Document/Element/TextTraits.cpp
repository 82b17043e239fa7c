/*
 * Converts text traits to and from JSON and works out the insets between a note's text and its box
 * edge.
 */
#include "Document/Element/TextTraits.h"

#include <cmath>

QJsonObject TextTraits::toJson() const {
    QJsonObject object;
    object.insert(QStringLiteral("bold"), bold);
    object.insert(QStringLiteral("italic"), italic);
    object.insert(QStringLiteral("alignment"), rawValue(alignment));
    object.insert(QStringLiteral("padding"), padding);
    return object;
}

// Reads all or nothing: a missing key, a wrong type, a padding that is not finite or an unknown
// alignment word gives no traits at all.
std::optional<TextTraits> TextTraits::fromJson(const QJsonObject& object) {
    const QJsonValue bold = object.value(QStringLiteral("bold"));
    const QJsonValue italic = object.value(QStringLiteral("italic"));
    const QJsonValue alignment = object.value(QStringLiteral("alignment"));
    const QJsonValue padding = object.value(QStringLiteral("padding"));
    if (!bold.isBool() || !italic.isBool() || !alignment.isString() || !padding.isDouble() ||
        !std::isfinite(padding.toDouble())) {
        return std::nullopt;
    }
    const auto option = enumFromRawValue<TextAlignmentOption>(alignment.toString());
    if (!option) {
        return std::nullopt;
    }
    return TextTraits{bold.toBool(), italic.toBool(), *option, padding.toDouble()};
}

double textRim(TextFontStyle style, double fontSize) {
    return style == TextFontStyle::sticker ? 0.085 * fontSize : 0;
}

double textHorizontalInset(double padding, double fontSize, TextFontStyle style) {
    return padding + 10 + textRim(style, fontSize);
}

// Padding counts for less vertically than horizontally: a sticker of size 20 with padding 10 gets
// 6 + 6 + 1.7 = 13.7 here and 10 + 10 + 1.7 = 21.7 at the sides.
double textVerticalInset(double padding, double fontSize, TextFontStyle style) {
    return 0.6 * padding + 6 + textRim(style, fontSize);
}
