/*
 * Draws what ties a text note to its callout target: a translucent black bubble, or a line in the
 * note's colour ending in a dot. Either is first filled into an offscreen layer, which is then
 * composited under the note's opacity, after its shadow if it has one. Only the leader style casts
 * a shadow.
 */
#include "Rendering/CalloutTailPainter.h"

#include "Rendering/CalloutGeometry.h"
#include "Rendering/RasterLayer.h"

#include <QPainter>
#include <QPainterPathStroker>

namespace {

constexpr double shadowRadius = 4;
constexpr QPointF shadowOffset(0, 2);
constexpr double shadowOpacity = 0.35;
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
    bool castsShadow = false;
    if (note.calloutStyle == CalloutStyle::bubble) {
        shape = calloutBubblePath(box, target);
        fill = QColor::fromRgbF(0, 0, 0, bubbleOpacity);
    } else {
        // There is no anchor when the target lies within the note's box, so no leader is drawn.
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
        shape = stroker.createStroke(line);
        // The line and the dot are filled one after the other: their outlines may wind in
        // opposite directions, so one path would cut their overlap out.
        dot.addEllipse(target, 1.5 * lineWidth, 1.5 * lineWidth);
        fill = note.color;
        castsShadow = showShadow;
    }
    if (shape.isEmpty()) {
        return;
    }
    const double sigma = blurSigma(shadowRadius);
    // Leaves room for three sigmas of blur plus the shadow's downward shift, so that the layer's
    // edge does not cut the shadow; without a shadow, 1 point is enough.
    const double margin = castsShadow ? 3 * sigma + shadowOffset.y() : 1;
    RasterLayer layer(
        painter, shape.boundingRect().united(dot.boundingRect()).adjusted(-margin, -margin, margin, margin),
        int(std::ceil(3 * sigma * painterDeviceScale(painter))));
    if (layer.isNull()) {
        return;
    }
    QPainter content;
    layer.beginPainting(content);
    content.fillPath(shape, fill);
    content.fillPath(dot, fill);
    content.end();
    painter.save();
    painter.setOpacity(painter.opacity() * note.opacity);
    if (castsShadow) {
        // The shadow goes first so that it lies beneath the tail; sigma is converted to the
        // layer's pixels.
        layer.composite(
            painter,
            layerShadow(layer.image(), QColor::fromRgbF(0, 0, 0, shadowOpacity), sigma * layer.pixelScale()),
            shadowOffset);
    }
    layer.composite(painter);
    painter.restore();
}
