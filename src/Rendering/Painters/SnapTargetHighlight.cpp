/*
 * Looks up the host element a snap target names, turns the named edge into a line on the canvas
 * and strokes it. Drawing asks for the segment afresh each time, so a host that has left the list
 * simply shows nothing.
 */
#include "Rendering/Painters/SnapTargetHighlight.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPalette>
#include <algorithm>

namespace SnapTargetHighlight {

std::optional<QLineF> segment(const std::optional<EdgeSnapTarget>& target,
                              const QList<CanvasElement>& elements) {
    const CanvasElement* host = target ? findElement(elements, target->hostID) : nullptr;
    if (!host) {
        return std::nullopt;
    }
    // Each side is set in the host's unit box, y downwards, and only its two ends are mapped to
    // the canvas.
    QLineF unit;
    switch (target->edge) {
    case ResizeHandleKind::top:
        unit = QLineF(0, 0, 1, 0);
        break;
    case ResizeHandleKind::right:
        unit = QLineF(1, 0, 1, 1);
        break;
    case ResizeHandleKind::bottom:
        unit = QLineF(0, 1, 1, 1);
        break;
    case ResizeHandleKind::left:
        unit = QLineF(0, 0, 0, 1);
        break;
    default:
        // Snapping names sides only.
        return std::nullopt;
    }
    return QLineF(host->canvasPointOfUnit(unit.p1()), host->canvasPointOfUnit(unit.p2()));
}

QColor colour() {
    return QGuiApplication::palette().color(QPalette::Highlight);
}

void draw(QPainter& painter, const std::optional<EdgeSnapTarget>& target,
          const QList<CanvasElement>& elements, double zoom, const QColor& colour) {
    const std::optional<QLineF> side = segment(target, elements);
    if (!side) {
        return;
    }
    // Zoom 2 gives 1.5 canvas points; below zoom 0.2 the width stays at 15, so a tiny or zero zoom
    // cannot blow it up.
    QPen pen(colour, 3 / std::max(0.2, zoom), Qt::SolidLine, Qt::RoundCap, Qt::MiterJoin);
    pen.setMiterLimit(10);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(pen);
    painter.drawLine(*side);
    painter.restore();
}

} // namespace SnapTargetHighlight
