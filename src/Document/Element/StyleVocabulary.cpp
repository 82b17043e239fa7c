/*
 * Supplies the display titles of the style enums, plus the fixed colour palette and emoji groups.
 * Titles are plain switch lookups without state. The two lists are built on first use and handed
 * out by reference, so callers share one unchanging copy that lasts until the program ends.
 */
#include "Document/Element/StyleVocabulary.h"

#include "Document/File/HexColor.h"

QString arrowHeadStyleTitle(ArrowHeadStyle style) {
    switch (style) {
    case ArrowHeadStyle::single:
        return QStringLiteral("Filled head");
    case ArrowHeadStyle::open:
        return QStringLiteral("Open head");
    case ArrowHeadStyle::doubleHead:
        return QStringLiteral("Double headed");
    case ArrowHeadStyle::tail:
        return QStringLiteral("Dotted tail");
    // The thick style is also the arrow that hit testing treats as a filled area instead of a
    // stroked line.
    case ArrowHeadStyle::thick:
        return QStringLiteral("Solid banner");
    }
    // Reached by a value that no case names, such as a bad integer cast to the enum; the caller
    // gets a null string. The other title functions end the same way. A default label in its place
    // would silence the compiler's warning about a forgotten case.
    return {};
}

// Switches rather than tables indexed by the value: the compiler then names a case without a
// title, and nothing is indexed that an optimiser could mistake for another table.

QString arrowStyleTitle(ArrowStyle style) {
    switch (style) {
    case ArrowStyle::straight:
        return QStringLiteral("Straight");
    case ArrowStyle::arc:
        return QStringLiteral("Arc");
    case ArrowStyle::handDrawn:
        return QStringLiteral("Hand-drawn");
    }
    return {};
}

QString surfaceMaterialTitle(SurfaceMaterial material) {
    switch (material) {
    case SurfaceMaterial::solid:
        return QStringLiteral("Solid");
    case SurfaceMaterial::liquidGlass:
        return QStringLiteral("Liquid glass");
    }
    return {};
}

QString shapeFillTitle(ShapeFill fill) {
    switch (fill) {
    // The one fill whose shapes are hit on their border alone; filled and both respond over their
    // whole area.
    case ShapeFill::stroke:
        return QStringLiteral("Outline");
    case ShapeFill::filled:
        return QStringLiteral("Filled");
    case ShapeFill::both:
        return QStringLiteral("Both");
    }
    return {};
}

QString textFontStyleTitle(TextFontStyle style) {
    switch (style) {
    case TextFontStyle::sticker:
        return QStringLiteral("Sticker");
    case TextFontStyle::rounded:
        return QStringLiteral("Rounded");
    case TextFontStyle::handwriting:
        return QStringLiteral("Handwriting");
    case TextFontStyle::monospace:
        return QStringLiteral("Monospace");
    }
    return {};
}

QString redactionModeTitle(RedactionMode mode) {
    switch (mode) {
    case RedactionMode::blur:
        return QStringLiteral("Blur");
    case RedactionMode::pixelate:
        return QStringLiteral("Pixelate");
    case RedactionMode::block:
        return QStringLiteral("Solid block");
    }
    return {};
}

QString magnifierShapeTitle(MagnifierShape shape) {
    switch (shape) {
    case MagnifierShape::circle:
        return QStringLiteral("Round lens");
    case MagnifierShape::roundedRect:
        return QStringLiteral("Rounded lens");
    }
    return {};
}

const QList<QColor>& annotationPalette() {
    // Components run from 0 to 1. New entries should go through colorAtFilePrecision() like the
    // rest, so that all palette colours are made alike.
    static const QList<QColor> palette{
        colorAtFilePrecision(0.98f, 0.24f, 0.31f), colorAtFilePrecision(1.00f, 0.52f, 0.11f),
        colorAtFilePrecision(1.00f, 0.80f, 0.11f), colorAtFilePrecision(0.24f, 0.78f, 0.42f),
        colorAtFilePrecision(0.16f, 0.72f, 0.85f), colorAtFilePrecision(0.24f, 0.44f, 0.98f),
        colorAtFilePrecision(0.62f, 0.35f, 0.94f), colorAtFilePrecision(1.00f, 1.00f, 1.00f),
        colorAtFilePrecision(0.08f, 0.09f, 0.12f),
    };
    return palette;
}

const QList<QPair<QString, QStringList>>& emojiGroups() {
    // Each group is one string cut at its spaces, because an emoji may take several code units,
    // some with a variation selector, and cutting by character would break it. Keep exactly one
    // space between entries: two would give an empty entry, and none would merge neighbours. That
    // includes the space ending the first piece of the Pointers literal, since the compiler joins
    // the two pieces directly.
    static const QList<QPair<QString, QStringList>> groups{
        {QStringLiteral("Reactions"),
         QString::fromUtf8(
             "✨ 🔥 ✅ ❌ ⚠️ 💡 👀 ❤️ 🎉 ⚡️ 🤯 🙌 👍 👎 🤔 😍")
             .split(QLatin1Char(' '))},
        {QStringLiteral("Pointers"),
         QString::fromUtf8("👉 👈 👆 👇 ☝️ ✌️ 🫵 🖐️ ➡️ ⬅️ ⬆️ ⬇️ 🔺 "
                           "🔻 ⭐️ 📍")
             .split(QLatin1Char(' '))},
        {QStringLiteral("Objects"),
         QString::fromUtf8(
             "🚀 🐛 🔒 🔑 📦 🧪 🛠️ 📈 📉 💰 ⏱️ 🎯 🧠 🗑️ 📌 🏆")
             .split(QLatin1Char(' '))},
    };
    return groups;
}
