/*
 * Draws a text note in layers: the plate if there is one, then the glyphs, either as glass or as a
 * group with a shadow. The laid-out text comes from a shared cache, and its size alone decides
 * where lines and plate sit, so measuring a note and painting it give the same boxes. One glyph
 * routine serves both the glass and the plain path.
 */
#include "Rendering/Painters/TextNotePainter.h"

#include "Document/Element/TextMetrics.h"
#include "Rendering/Caches/NoteTextLayoutCache.h"
#include "Rendering/Geometry/ContinuousCorners.h"
#include "Rendering/Painters/LiquidGlassSurface.h"
#include "Rendering/Painters/PaintLayer.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace {

constexpr double plateOpacity = 0.72;
// Times the font size: 25 points give a corner radius of 8.
constexpr double plateCornerFactor = 0.32;
// Glyph parts may reach this far (times the font size) outside the laid-out lines.
constexpr double overdrawFactor = 0.4;

bool isBubbleNote(const CanvasElement& note) {
    return note.calloutTarget.has_value() && note.calloutStyle == CalloutStyle::bubble;
}

// The glyphs with their rim (sticker style), the lines' top-left at `origin`.
void paintGlyphs(QPainter& painter, const CanvasElement& note, const NoteTextLayout& layout, QPointF origin) {
    const double fontSize = note.fontSize;
    const double rim = textRim(note.textStyle, fontSize);
    const QRectF lines(origin, layout.size());
    if (rim > 0) {
        const double margin = overdrawFactor * fontSize + rim;
        painter.save();
        painter.setClipRect(lines.adjusted(-margin, -margin, margin, margin), Qt::IntersectClip);
        const QColor ink = noteInkColor(note.color);
        const QPainterPath outline = layout.outline().translated(origin);
        // The pen is centred on the outline, so a rim of 2 needs a band of 4: the outer half shows
        // and the glyphs drawn later cover the inner half.
        QPen band(ink, 2 * rim, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        band.setMiterLimit(10);
        painter.setPen(band);
        // Filling the inside as well puts ink, not background, behind the glyphs' soft edges.
        painter.setBrush(ink);
        painter.drawPath(outline);
        painter.restore();
    }
    const double margin = overdrawFactor * fontSize;
    painter.save();
    painter.setClipRect(lines.adjusted(-margin, -margin, margin, margin), Qt::IntersectClip);
    layout.draw(painter, origin);
    painter.restore();
}

std::shared_ptr<const NoteTextLayout> noteLayout(const CanvasElement& note) {
    return NoteTextLayoutCache::shared().layout(note, note.kind.text, note.color);
}

TextNoteLayoutBoxes boxesOf(const CanvasElement& note, const NoteTextLayout& layout) {
    const double h = textHorizontalInset(note.textTraits.padding, note.fontSize, note.textStyle);
    const double v = textVerticalInset(note.textTraits.padding, note.fontSize, note.textStyle);
    const QSizeF lines = layout.size();
    const QPointF centre(note.size.width() / 2, note.size.height() / 2);
    const QRectF text(centre - QPointF(lines.width() / 2, lines.height() / 2), lines);
    return {text, text.adjusted(-h, -v, h, v)};
}

} // namespace

TextNoteLayoutBoxes textNoteBoxes(const CanvasElement& note) {
    return boxesOf(note, *noteLayout(note));
}

void paintTextNote(QPainter& painter, const CanvasElement& note, const QImage& backdrop) {
    if (!note.isKind(CanvasElementKind::Type::text)) {
        return;
    }
    const std::shared_ptr<const NoteTextLayout> layout = noteLayout(note);
    const TextNoteLayoutBoxes boxes = boxesOf(note, *layout);
    const double fontSize = note.fontSize;
    const auto glyphs = [&](QPainter& p) { paintGlyphs(p, note, *layout, boxes.text.topLeft()); };
    // Filled before the glass branch, so glass lies on the plate too.
    if (note.textHasBackdrop && !isBubbleNote(note)) {
        painter.fillPath(continuousRoundedRect(boxes.padded, plateCornerFactor * fontSize),
                         QColor::fromRgbF(0, 0, 0, plateOpacity));
    }
    if (note.material == SurfaceMaterial::liquidGlass) {
        // The glass casts its own shadow, unless the note sits on its plate.
        const LiquidGlassStyle style{note.color, std::max(0.35, 0.04 * fontSize), !note.textHasBackdrop};
        paintLiquidGlass(painter, note.size, glyphs, backdrop, style);
        return;
    }
    // A note without a plate always casts a soft shadow, whatever the canvas's shadow switch.
    DropShadow shadow;
    if (!note.textHasBackdrop) {
        shadow = DropShadow{0.35, 4, QPointF(0, 2)};
    }
    // Equals the margin the rim is clipped to, so the group's bounds do not cut into it.
    const double overdraw = overdrawFactor * fontSize + textRim(note.textStyle, fontSize);
    // Rim and glyphs fade as one piece, so the rim never shows through the glyphs.
    const double fade = painter.opacity();
    // The painter's opacity is handed to the group as its fade and set to 1 here; left in place it
    // could count twice, turning 0.5 into 0.25.
    painter.save();
    painter.setOpacity(1);
    paintGroup(painter, boxes.text.adjusted(-overdraw, -overdraw, overdraw, overdraw), fade, shadow, glyphs);
    painter.restore();
}
