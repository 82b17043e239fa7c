/*
 * Draws the tail that ties a text note to its target. Either style is first reduced to filled
 * paths, a bubble or a stroked leader line with a separate dot, and these go to paintGroup as one
 * unit. The note's opacity and the shadow are therefore applied to the finished tail and not to
 * its parts.
 */
#include "Rendering/Painters/CalloutTailPainter.h"

#include "Rendering/Geometry/CalloutGeometry.h"
#include "Rendering/Painters/PaintLayer.h"

#include <QPainter>
#include <QPainterPathStroker>

namespace {

constexpr double bubbleOpacity = 0.72;

} // namespace

void paintCalloutTail(QPainter& painter, const CanvasElement& note, bool showShadow) {
    if (!note.calloutTarget || !note.isKind(CanvasElementKind::Type::text)) {
        return;
    }
    const QPointF target = *note.calloutTarget;
    const CalloutNoteBox box{note.position, note.size, note.rotation, note.fontSize};
    QPainterPath shape;
    QPainterPath dot;
    QColor fill;
    DropShadow shadow;
    // The bubble leaves `dot` and `shadow` at their defaults, so it gets no dot and no shadow from
    // here, even when showShadow is set. Its fill opacity combines with the note's: 0.72 at note
    // opacity 0.5 shows as 0.36.
    if (note.calloutStyle == CalloutStyle::bubble) {
        shape = calloutBubblePath(box, target);
        fill = QColor::fromRgbF(0, 0, 0, bubbleOpacity);
    } else {
        // Without an anchor there is no start for the line, so neither line nor dot is drawn.
        const std::optional<QPointF> anchor = calloutAnchor(box, target);
        if (!anchor) {
            return;
        }
        const double lineWidth = calloutLeaderWidth(note.fontSize);
        QPainterPath line(*anchor);
        line.lineTo(target);
        QPainterPathStroker stroker;
        stroker.setWidth(lineWidth);
        stroker.setCapStyle(Qt::RoundCap);
        stroker.setJoinStyle(Qt::MiterJoin);
        stroker.setMiterLimit(10);
        // The line becomes an outline so that both styles can be filled the same way and its
        // bounding box includes the line's width.
        shape = stroker.createStroke(line);
        // The line and the dot are filled one after the other: their outlines may wind in
        // opposite directions, so one path would cut their overlap out.
        dot.addEllipse(target, 1.5 * lineWidth, 1.5 * lineWidth);
        fill = note.color;
        if (showShadow) {
            shadow = DropShadow{0.35, 4, QPointF(0, 2)};
        }
    }
    if (shape.isEmpty()) {
        return;
    }
    // The extra unit on each side leaves room for antialiased edges in the layer that paintGroup
    // may cut to these bounds.
    const QRectF bounds = shape.boundingRect().united(dot.boundingRect()).adjusted(-1, -1, 1, 1);
    // Grouping keeps the overlap of line and dot from showing darker when the note is half
    // transparent.
    paintGroup(painter, bounds, note.opacity, shadow, [&](QPainter& p) {
        p.fillPath(shape, fill);
        p.fillPath(dot, fill);
    });
}
