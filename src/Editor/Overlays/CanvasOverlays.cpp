/*
 * Paints the temporary editing aids and works out the rectangles they cover. The functions keep no
 * state: each call gets the gesture or guide to show, and previews of new shapes ask the document
 * for the element without adding it here. Guides, marquee and source handle are sized in multiples
 * of `SelectionOverlay::screenUnit(zoom)`, so they hold their size on screen at different zooms.
 * The area functions repeat the geometry of their paint counterparts, so a change to a margin,
 * width or radius in one must be carried into the other.
 */
#include "Editor/Overlays/CanvasOverlays.h"

#include "Document/Document/CanvasDocument.h"
#include "Editor/Overlays/CanvasDamage.h"
#include "Editor/Overlays/SelectionOverlay.h"
#include "Editor/Pointer/DrawingStroke.h"
#include "Rendering/Painters/ElementPainter.h"

#include <QPainter>
#include <QPainterPath>

namespace CanvasOverlays {

namespace {

// The save and restore pair keeps the element's placement from carrying over into whatever the
// caller paints next.
void paintElement(QPainter& painter, const CanvasElement& element) {
    painter.save();
    placeElement(painter, element);
    paintElementContent(painter, element, false, QImage());
    painter.restore();
}

} // namespace

// Taking the smaller and larger value on each axis keeps width and height from going negative
// whichever way the drag runs: (30, 10) to (10, 40) gives corner (10, 10) and size 20 by 30.
QRectF spannedRect(QPointF a, QPointF b) {
    return QRectF(QPointF(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
                  QPointF(std::max(a.x(), b.x()), std::max(a.y(), b.y())));
}

void paintDrawingPreview(QPainter& painter, const CanvasDocument& document,
                         const CanvasInteraction::Drawing& drawing) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (drawing.tool == EditorTool::blur || drawing.tool == EditorTool::magnifier) {
        // The region's effect needs the finished element; until then a dashed placeholder.
        const QRectF rect = spannedRect(drawing.start, drawing.current);
        const double border = 1.5;
        // A pen is centred on its path, so the outline is drawn half a border (0.75) inside the
        // rectangle and its outer edge meets the edge of the fill. The corner radius shrinks by
        // the same 0.75, to 9.25, to keep the two curves parallel.
        const QRectF inside = rect.adjusted(border / 2, border / 2, -border / 2, -border / 2);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(255, 255, 255, int(255 * 0.16)));
        painter.drawRoundedRect(rect, 10, 10);
        // With a width of 1.5, the pattern below comes to 4 pen widths drawn and about 2.67 left
        // blank, which is 6 and 4 canvas points.
        QPen dashed(QColor(255, 255, 255, int(255 * 0.85)), border, Qt::CustomDashLine, Qt::FlatCap,
                    Qt::MiterJoin);
        dashed.setMiterLimit(10);
        // Dash lengths count in pen widths.
        dashed.setDashPattern({6 / border, 4 / border});
        painter.setPen(dashed);
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(inside, 10 - border / 2, 10 - border / 2);
    } else if (const std::optional<CanvasElement> element =
                   document.makeDrawnElement(drawing.tool, drawing.start, drawing.current)) {
        paintElement(painter, *element);
    }
    painter.restore();
}

void paintHighlightPreview(QPainter& painter, const CanvasDocument& document,
                           const CanvasInteraction::Freehand& freehand) {
    // When the points make no highlight element, nothing is painted and the painter is left
    // untouched.
    if (const std::optional<CanvasElement> element = document.makeHighlightElement(freehand.points)) {
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        paintElement(painter, *element);
        painter.restore();
    }
}

// The line is centred on the guide's offset: at offset 100 with a unit of 0.5, a vertical guide
// covers x from 99.75 to 100.25. The offset is an x for vertical guides and a y for the others.
QRectF guideRect(const CanvasGuide& guide, QSizeF canvas, double zoom) {
    const double s = SelectionOverlay::screenUnit(zoom);
    if (guide.axis == CanvasGuide::Axis::vertical)
        return QRectF(guide.offset - s / 2, 0, s, canvas.height());
    return QRectF(0, guide.offset - s / 2, canvas.width(), s);
}

void paintGuides(QPainter& painter, const QList<CanvasGuide>& guides, QSizeF canvas, double zoom) {
    const QColor colour = QColor::fromRgbF(1.0, 0.29f, 0.6f);
    for (const CanvasGuide& guide : guides)
        painter.fillRect(guideRect(guide, canvas, zoom), colour);
}

void paintMarquee(QPainter& painter, const CanvasInteraction::Marquee& marquee, double zoom,
                  const QColor& accent) {
    const double s = SelectionOverlay::screenUnit(zoom);
    const QRectF rect = spannedRect(marquee.start, marquee.current);
    QColor fill = accent;
    fill.setAlphaF(0.14f);
    painter.fillRect(rect, fill);
    painter.save();
    painter.setPen(QPen(accent, s, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    painter.setBrush(Qt::NoBrush);
    // Inset by half the pen width, so the outline stays within the dragged rectangle instead of
    // straddling its edge.
    painter.drawRect(rect.adjusted(s / 2, s / 2, -s / 2, -s / 2));
    painter.restore();
}

// Used for both painting the handle and computing its area, so the two cannot disagree about the
// disc's size.
double magnifierSourceHandleDiameter(double zoom) {
    return 24 * SelectionOverlay::screenUnit(zoom);
}

void paintMagnifierSourceHandle(QPainter& painter, QPointF source, double zoom, const QColor& accent) {
    const double s = SelectionOverlay::screenUnit(zoom);
    const double glyph = 18 * s;
    const double radius = magnifierSourceHandleDiameter(zoom) / 2;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, int(255 * 0.3)));
    // Painted before the white disc, which covers all but the outermost unit and leaves a thin
    // dark rim.
    painter.drawEllipse(source, radius + s, radius + s);
    painter.setBrush(Qt::white);
    painter.drawEllipse(source, radius, radius);
    // A scope: a ring with four ticks and a centre dot.
    painter.setPen(QPen(accent, 1.8 * s, Qt::SolidLine, Qt::RoundCap));
    painter.setBrush(Qt::NoBrush);
    const double ring = glyph * 0.36;
    painter.drawEllipse(source, ring, ring);
    // In screen units the ring's radius is 6.48 and the ticks run from about 2.9 to 9, so they
    // cross the ring. Round caps add 0.9, still inside the disc's radius of 12.
    const double inner = ring * 0.45;
    const double outer = glyph * 0.5;
    for (const QPointF direction : {QPointF(1, 0), QPointF(-1, 0), QPointF(0, 1), QPointF(0, -1)})
        painter.drawLine(source + direction * inner, source + direction * outer);
    painter.setPen(Qt::NoPen);
    painter.setBrush(accent);
    painter.drawEllipse(source, 1.3 * s, 1.3 * s);
    painter.restore();
}

void paintStroke(QPainter& painter, const DrawingStroke& stroke) {
    const QPainterPath path = stroke.previewPath();
    if (path.isEmpty())
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(stroke.color(), stroke.width(), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
    painter.restore();
}

// The placeholder's outline lies inside its rectangle, so 2 points of margin are enough for
// smoothing. Other tools build the same element as the preview and take its painted area; if none
// can be made, the result is an empty rectangle.
QRectF drawingPreviewArea(const CanvasDocument& document, const CanvasInteraction::Drawing& drawing) {
    if (drawing.tool == EditorTool::blur || drawing.tool == EditorTool::magnifier)
        return spannedRect(drawing.start, drawing.current).adjusted(-2, -2, 2, 2);
    if (const std::optional<CanvasElement> element =
            document.makeDrawnElement(drawing.tool, drawing.start, drawing.current))
        return CanvasDamage::paintedArea(*element, document.elements());
    return {};
}

QRectF magnifierSourceHandleArea(QPointF source, double zoom) {
    // The disc, its shadow ring and a screen point for smoothing.
    const double reach = magnifierSourceHandleDiameter(zoom) / 2 + 2 * SelectionOverlay::screenUnit(zoom);
    // At a unit of 1 the reach is 12 + 2 = 14, giving a square of side 28 centred on the source.
    return QRectF(source - QPointF(reach, reach), QSizeF(2 * reach, 2 * reach));
}

QRectF strokeArea(const DrawingStroke& stroke) {
    // Half the pen's width falls outside the path, and 2 more points leave room for smoothing: a
    // stroke 6 wide grows its bounds by 5 on each side.
    const double reach = stroke.width() / 2 + 2;
    return stroke.previewPath().boundingRect().adjusted(-reach, -reach, reach, reach);
}

} // namespace CanvasOverlays
