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
    case ArrowHeadStyle::thick:
        return QStringLiteral("Solid banner");
    }
    return {};
}

namespace {

// A title per case, in declaration order.
template <typename E, std::size_t N> QString titleOf(E value, const std::array<const char*, N>& titles) {
    static_assert(N == EnumTexts<E>::raw.size());
    return QString::fromUtf8(titles[static_cast<std::size_t>(value)]);
}

} // namespace

QString arrowStyleTitle(ArrowStyle style) {
    return titleOf(style, std::array{"Straight", "Arc", "Hand-drawn"});
}

QString surfaceMaterialTitle(SurfaceMaterial material) {
    return titleOf(material, std::array{"Solid", "Liquid glass"});
}

QString shapeFillTitle(ShapeFill fill) {
    return titleOf(fill, std::array{"Outline", "Filled", "Both"});
}

QString textFontStyleTitle(TextFontStyle style) {
    return titleOf(style, std::array{"Sticker", "Rounded", "Handwriting", "Monospace"});
}

QString redactionModeTitle(RedactionMode mode) {
    return titleOf(mode, std::array{"Blur", "Pixelate", "Solid block"});
}

QString magnifierShapeTitle(MagnifierShape shape) {
    return titleOf(shape, std::array{"Round lens", "Rounded lens"});
}

const QList<QColor>& annotationPalette() {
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
