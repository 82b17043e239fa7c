/*
 * Corrects the offset of a move so that the moving elements line up with the canvas or with other
 * elements, and returns the guides for the lines that were met. snapMove gathers candidate lines
 * for each axis, and nearestAlignment picks the closest within the tolerance. The axes are settled
 * separately, so a move may snap in one and stay free in the other.
 */
#include "Document/Document/CanvasDocument.h"

#include <cmath>

std::optional<std::pair<double, double>> CanvasDocument::nearestAlignment(const QList<double>& moving,
                                                                          const QList<double>& targets,
                                                                          double tolerance) {
    std::optional<std::pair<double, double>> best;
    for (double m : moving) {
        for (double t : targets) {
            const double delta = t - m;
            if (std::abs(delta) <= tolerance && (!best || std::abs(delta) < std::abs(best->first))) {
                best = std::pair(delta, t);
            }
        }
    }
    return best;
}

CanvasDocument::SnappedMove CanvasDocument::snapMove(const QSet<QUuid>& moving,
                                                     const QHash<QUuid, QPointF>& startPositions, double dx,
                                                     double dy) const {
    SnappedMove result{dx, dy, {}};
    if (!m_settings.snapToGuides) {
        return result;
    }
    QList<QRectF> boxes;
    for (const CanvasElement& e : m_elements) {
        if (moving.contains(e.id)) {
            // The box is placed from the start position plus the whole offset, whatever the
            // element's current position, so an earlier snap does not add to the next. With a
            // start of 10, a current x of 14 and a dx of 7, it shifts by 3 to 17.
            const QPointF start = startPositions.value(e.id, e.position);
            boxes.append(e.bounds().translated(start - e.position + QPointF(dx, dy)));
        }
    }
    const std::optional<QRectF> box = unitedRect(boxes);
    if (!box) {
        return result;
    }
    const double w = m_settings.size.width();
    const double h = m_settings.size.height();
    const double p = m_settings.padding;
    QList<double> xs{0, w / 2, w, p, w - p};
    QList<double> ys{0, h / 2, h, p, h - p};
    for (const CanvasElement& e : m_elements) {
        if (moving.contains(e.id) || e.isHidden) {
            continue;
        }
        const QRectF b = e.bounds();
        xs << b.left() << b.center().x() << b.right();
        ys << b.top() << b.center().y() << b.bottom();
    }
    // Dividing by the zoom keeps the reach about the same on screen: 6 points at zoom 1, 3 at zoom
    // 2, and at most 30 once the zoom is 0.2 or less.
    const double tolerance = 6 / std::max(0.2, m_viewport.zoom);
    if (const auto x = nearestAlignment({box->left(), box->center().x(), box->right()}, xs, tolerance)) {
        result.dx += x->first;
        result.guides.append(CanvasGuide{CanvasGuide::Axis::vertical, x->second});
    }
    if (const auto y = nearestAlignment({box->top(), box->center().y(), box->bottom()}, ys, tolerance)) {
        result.dy += y->first;
        result.guides.append(CanvasGuide{CanvasGuide::Axis::horizontal, y->second});
    }
    return result;
}
