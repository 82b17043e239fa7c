#include "Rendering/Geometry/CalloutGeometry.h"

#include "Document/Element/CanvasElement.h"
#include "Rendering/Geometry/ContinuousCorners.h"

#include <QTransform>
#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// From the note's local frame (origin at the unrotated box's top-left corner) to the canvas.
QTransform localToCanvas(const CalloutNoteBox& note) {
    return localToCanvasTransform(note.position, note.size, note.rotation);
}

double signedArea(const QPointF& a, const QPointF& b, const QPointF& c) {
    return (b.x() - a.x()) * (c.y() - a.y()) - (c.x() - a.x()) * (b.y() - a.y());
}

} // namespace

std::optional<QPointF> calloutAnchor(const CalloutNoteBox& note, const QPointF& target) {
    const QTransform toCanvas = localToCanvas(note);
    const QPointF t = toCanvas.inverted().map(target);
    const QPointF c(note.size.width() / 2, note.size.height() / 2);
    const QPointF d = t - c;
    if (std::abs(d.x()) <= 0.001 && std::abs(d.y()) <= 0.001)
        return toCanvas.map(c);
    constexpr double unbounded = std::numeric_limits<double>::infinity();
    const double sx = d.x() != 0 ? (note.size.width() / 2) / std::abs(d.x()) : unbounded;
    const double sy = d.y() != 0 ? (note.size.height() / 2) / std::abs(d.y()) : unbounded;
    const double s = std::min(sx, sy);
    if (s >= 1)
        return std::nullopt;
    return toCanvas.map(c + s * d);
}

double calloutLeaderWidth(double fontSize) {
    return std::max(2.0, 0.08 * fontSize);
}

QPainterPath calloutBubblePath(const CalloutNoteBox& note, const QPointF& target) {
    const double w = note.size.width();
    const double h = note.size.height();
    const double radius = std::min(std::min(w, h) / 2, 0.32 * note.fontSize);
    QPainterPath shape = continuousRoundedRect(QRectF(0, 0, w, h), radius);
    shape.setFillRule(Qt::WindingFill);

    const QTransform toCanvas = localToCanvas(note);
    const QPointF t = toCanvas.inverted().map(target);
    const QPointF c(w / 2, h / 2);
    const QPointF d = t - c;
    const double distance = std::hypot(d.x(), d.y());
    if (distance > 1 && !QRectF(0, 0, w, h).contains(t)) {
        const double halfBase = std::max(6.0, 0.32 * note.fontSize);
        const QPointF n = QPointF(-d.y() / distance, d.x() / distance) * halfBase;
        // The base lies 35 % of the way to the target, but never past halfway to the box edge, so
        // that the wedge always grows out of the box (a far target would otherwise leave a gap).
        const double toEdge = std::min(d.x() != 0 ? (w / 2) / std::abs(d.x()) : 1.0,
                                       d.y() != 0 ? (h / 2) / std::abs(d.y()) : 1.0);
        const QPointF base = c + std::min(0.35, 0.5 * toEdge) * d;
        QPointF first = base + n;
        QPointF last = base - n;
        // The box runs clockwise on screen (positive area with y down); the wedge must too.
        if (signedArea(first, t, last) < 0)
            std::swap(first, last);
        shape.moveTo(first);
        shape.lineTo(t);
        shape.lineTo(last);
        shape.closeSubpath();
    }
    return toCanvas.map(shape);
}

QPointF defaultCalloutTarget(const QPointF& position, const QSizeF& size) {
    return {position.x() - 0.4 * size.width(), position.y() + 1.6 * size.height()};
}
