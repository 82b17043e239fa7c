#pragma once

#include "Document/Element/StyleVocabulary.h"

#include <QJsonObject>
#include <optional>

// How a text note is set: weight, slant, line alignment and the extra space between its text and
// its box edge.
struct TextTraits {
    bool bold = true;
    bool italic = false;
    TextAlignmentOption alignment = TextAlignmentOption::leading;
    double padding = 0;

    bool operator==(const TextTraits&) const = default;

    // The stored form: {"bold", "italic", "alignment", "padding"}, all four required.
    QJsonObject toJson() const;
    static std::optional<TextTraits> fromJson(const QJsonObject& object);
};

// The space between a note's box edge and its text; the sticker style adds its rim.
double textRim(TextFontStyle style, double fontSize);
double textHorizontalInset(double padding, double fontSize, TextFontStyle style);
double textVerticalInset(double padding, double fontSize, TextFontStyle style);
