#pragma once

#include "Document/File/RawValueEnum.h"

#include <QColor>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// The style choices an element carries. Their words are what files, preferences, style presets and
// the command line store, so they never change.

enum class ArrowStyle { straight, arc, handDrawn };
enum class ArrowHeadStyle { single, open, doubleHead, tail, thick };
enum class SurfaceMaterial { solid, liquidGlass };
enum class ShapeFill { stroke, filled, both };
enum class TextFontStyle { sticker, rounded, handwriting, monospace };
enum class RedactionMode { blur, pixelate, block };
enum class MagnifierShape { circle, roundedRect };
enum class TextAlignmentOption { leading, center, trailing };
enum class CalloutStyle { leader, bubble };
enum class FramePreset { none, macWindow, browser, iPhone, macBook };

template <> struct EnumTexts<ArrowStyle> {
    static constexpr std::array<const char*, 3> raw{"straight", "arc", "handDrawn"};
};
template <> struct EnumTexts<ArrowHeadStyle> {
    static constexpr std::array<const char*, 5> raw{"single", "open", "double", "tail", "thick"};
};
template <> struct EnumTexts<SurfaceMaterial> {
    static constexpr std::array<const char*, 2> raw{"solid", "liquidGlass"};
};
template <> struct EnumTexts<ShapeFill> {
    static constexpr std::array<const char*, 3> raw{"stroke", "filled", "both"};
};
template <> struct EnumTexts<TextFontStyle> {
    static constexpr std::array<const char*, 4> raw{"sticker", "rounded", "handwriting", "monospace"};
};
template <> struct EnumTexts<RedactionMode> {
    static constexpr std::array<const char*, 3> raw{"blur", "pixelate", "block"};
};
template <> struct EnumTexts<MagnifierShape> {
    static constexpr std::array<const char*, 2> raw{"circle", "roundedRect"};
};
template <> struct EnumTexts<TextAlignmentOption> {
    static constexpr std::array<const char*, 3> raw{"leading", "center", "trailing"};
};
template <> struct EnumTexts<CalloutStyle> {
    static constexpr std::array<const char*, 2> raw{"leader", "bubble"};
};
template <> struct EnumTexts<FramePreset> {
    static constexpr std::array<const char*, 5> raw{"none", "macWindow", "browser", "iPhone", "macBook"};
};

// The titles the style bar and the features list show for each choice.
QString arrowHeadStyleTitle(ArrowHeadStyle style);
QString arrowStyleTitle(ArrowStyle style);
QString surfaceMaterialTitle(SurfaceMaterial material);
QString shapeFillTitle(ShapeFill fill);
QString textFontStyleTitle(TextFontStyle style);
QString redactionModeTitle(RedactionMode mode);
QString magnifierShapeTitle(MagnifierShape shape);

// The nine annotation colours of the style bar, in order; a new document draws with the first.
const QList<QColor>& annotationPalette();

// The emoji picker's catalogue: named groups of sixteen emoji each.
const QList<QPair<QString, QStringList>>& emojiGroups();
