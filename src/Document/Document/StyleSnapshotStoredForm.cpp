// The stored form of a style snapshot, kept apart from the document it is applied to so that the
// readers of stored styles can be built on their own.

#include "Document/Document/StyleRanges.h"
#include "Document/Document/StyleSnapshot.h"

#include <cmath>

OrderedJsonObject StyleSnapshot::toJson() const {
    OrderedJsonObject o;
    o.add(QStringLiteral("color"), color);
    o.add(QStringLiteral("lineWidth"), lineWidth);
    o.add(QStringLiteral("arrowStyle"), arrowStyle);
    o.add(QStringLiteral("arrowHeadStyle"), arrowHeadStyle);
    if (material) {
        o.add(QStringLiteral("material"), *material);
    }
    o.add(QStringLiteral("arrowReversed"), arrowReversed);
    o.add(QStringLiteral("arrowBend"), arrowBend);
    o.add(QStringLiteral("arrowheadAngle"), arrowheadAngle);
    o.add(QStringLiteral("shapeFill"), shapeFill);
    o.add(QStringLiteral("fontSize"), fontSize);
    o.add(QStringLiteral("textStyle"), textStyle);
    o.add(QStringLiteral("textTraits"),
          OrderedJsonObject::fromObject(textTraits.toJson(), {"bold", "italic", "alignment", "padding"}));
    o.add(QStringLiteral("emojiSize"), emojiSize);
    o.add(QStringLiteral("counterSize"), counterSize);
    return o;
}

std::optional<StyleSnapshot> StyleSnapshot::fromJson(const QJsonObject& o) {
    auto text = [&](const char* key, QString& out) {
        const QJsonValue v = o.value(QLatin1String(key));
        out = v.toString();
        return v.isString();
    };
    auto number = [&](const char* key, double& out) {
        const QJsonValue v = o.value(QLatin1String(key));
        out = v.toDouble();
        // A number too large for a double reads as infinite: bad, as any other wrong value.
        return v.isDouble() && std::isfinite(out);
    };
    StyleSnapshot s;
    const QJsonValue reversed = o.value(QStringLiteral("arrowReversed"));
    const QJsonValue traits = o.value(QStringLiteral("textTraits"));
    const QJsonValue material = o.value(QStringLiteral("material"));
    if (!text("color", s.color) || !number("lineWidth", s.lineWidth) || !text("arrowStyle", s.arrowStyle) ||
        !text("arrowHeadStyle", s.arrowHeadStyle) || !reversed.isBool() ||
        !number("arrowBend", s.arrowBend) || !number("arrowheadAngle", s.arrowheadAngle) ||
        !text("shapeFill", s.shapeFill) || !number("fontSize", s.fontSize) ||
        !text("textStyle", s.textStyle) || !traits.isObject() || !number("emojiSize", s.emojiSize) ||
        !number("counterSize", s.counterSize)) {
        return std::nullopt;
    }
    if (material.isString()) {
        s.material = material.toString();
    } else if (!material.isUndefined() && !material.isNull()) {
        return std::nullopt;
    }
    const auto readTraits = TextTraits::fromJson(traits.toObject());
    if (!readTraits) {
        return std::nullopt;
    }
    s.arrowReversed = reversed.toBool();
    s.textTraits = *readTraits;
    // Held to what the controls offer: a stored width of millions would draw elements too large
    // to save.
    s.lineWidth = StyleRanges::lineWidth.clamped(s.lineWidth);
    s.arrowBend = StyleRanges::arrowBend.clamped(s.arrowBend);
    s.arrowheadAngle = StyleRanges::arrowheadAngle.clamped(s.arrowheadAngle);
    s.fontSize = StyleRanges::fontSize.clamped(s.fontSize);
    s.textTraits.padding = StyleRanges::textPadding.clamped(s.textTraits.padding);
    s.emojiSize = StyleRanges::emojiSize.clamped(s.emojiSize);
    s.counterSize = StyleRanges::counterSize.clamped(s.counterSize);
    return s;
}
