/*
 * Paints a text note into an offscreen layer and composites it once, so that its parts fade
 * together under the painter's opacity. The cached text layout gives the size of the lines,
 * textNoteBoxes centres them in the note, and paintGlyphs draws them there. A glass note passes
 * its glyphs on as a silhouette and finishes early; the others stack plate or shadow first and
 * glyphs last.
 */
#include "Rendering/TextNotePainter.h"

#include "Document/TextMetrics.h"
#include "Rendering/ContinuousCorners.h"
#include "Rendering/LiquidGlassSurface.h"
#include "Rendering/NoteTextLayoutCache.h"
#include "Rendering/RasterLayer.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace {

constexpr double plateOpacity = 0.72;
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
        // A pen is centred on the outline, so half its width falls outside: a rim of 3 needs a
        // band of 6. The inner half is covered when the glyphs are drawn over it afterwards.
        QPen band(ink, 2 * rim, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        band.setMiterLimit(10);
        painter.setPen(band);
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

} // namespace

TextNoteLayoutBoxes textNoteBoxes(const CanvasElement& note) {
    const std::shared_ptr<const NoteTextLayout> layout =
        NoteTextLayoutCache::shared().layout(note, note.kind.text, note.color);
    const double h = textHorizontalInset(note.textTraits.padding, note.fontSize, note.textStyle);
    const double v = textVerticalInset(note.textTraits.padding, note.fontSize, note.textStyle);
    const QSizeF lines = layout->size();
    const QPointF centre(note.size.width() / 2, note.size.height() / 2);
    // Lines larger than the note spill over equally on opposite sides, so the padded box can be
    // larger than the note itself.
    const QRectF text(centre - QPointF(lines.width() / 2, lines.height() / 2), lines);
    return {text, text.adjusted(-h, -v, h, v)};
}

void paintTextNote(QPainter& painter, const CanvasElement& note, const QImage& backdrop) {
    if (!note.isKind(CanvasElementKind::Type::text)) {
        return;
    }
    const std::shared_ptr<const NoteTextLayout> layout =
        NoteTextLayoutCache::shared().layout(note, note.kind.text, note.color);
    const TextNoteLayoutBoxes boxes = textNoteBoxes(note);
    const double fontSize = note.fontSize;
    const bool glass = note.material == SurfaceMaterial::liquidGlass;
    const bool plate = note.textHasBackdrop && !isBubbleNote(note);
    // A note without a plate casts a soft shadow (the glass casts its own).
    std::optional<SoftShadow> shadow;
    // Tests the backdrop, not `plate`: a bubble note with a backdrop gets neither plate nor shadow
    // here.
    if (!note.textHasBackdrop && !glass) {
        shadow = SoftShadow{QColor::fromRgbF(0, 0, 0, 0.35f), 4, QPointF(0, 2)};
    }
    const double overdraw = overdrawFactor * fontSize + textRim(note.textStyle, fontSize);
    const double reach = shadow ? shadow->reach() : 0;
    // At font size 20 without a rim, a note with the shadow gets 8 for overdraw, 8 for reach (3 *
    // 2 + 2) and 1 spare, 17 in all.
    const double margin = overdraw + reach + 1;
    const QRectF bounds =
        QRectF(QPointF(), note.size).united(boxes.padded).adjusted(-margin, -margin, margin, margin);
    // The reach is in points but the layer's margin is in device pixels: 8 points at scale 2
    // become 16. Without it, text just off the device would lose the shadow it throws inwards.
    RasterLayer layer(painter, bounds, int(std::ceil(reach * painterDeviceScale(painter))));
    if (layer.isNull()) {
        return;
    }
    QPainter content;
    layer.beginPainting(content);
    if (plate) {
        content.fillPath(continuousRoundedRect(boxes.padded, plateCornerFactor * fontSize),
                         QColor::fromRgbF(0, 0, 0, plateOpacity));
    }
    if (glass) {
        // The font's share takes over above size 8.75: size 20 gives 0.8, while size 8 stays at
        // 0.35.
        const LiquidGlassStyle style{note.color, std::max(0.35, 0.04 * fontSize), !note.textHasBackdrop};
        paintLiquidGlass(
            content, note.size,
            [&](QPainter& shape) { paintGlyphs(shape, note, *layout, boxes.text.topLeft()); }, backdrop,
            style);
        content.end();
        layer.composite(painter);
        return;
    }
    // Qt allows one active painter per picture, and addShadow and add open their own on the layer.
    content.end();
    // The glyphs go on their own layer so that the soft shadow is theirs alone.
    QImage glyphs = layer.blankImage();
    QPainter glyphPainter;
    layer.beginPainting(glyphPainter, glyphs);
    paintGlyphs(glyphPainter, note, *layout, boxes.text.topLeft());
    glyphPainter.end();
    // The shadow has to precede the glyphs, or it would darken them.
    if (shadow) {
        layer.addShadow(glyphs, *shadow);
    }
    layer.add(glyphs);
    layer.composite(painter);
}
