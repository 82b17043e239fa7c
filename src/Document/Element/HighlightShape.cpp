/*
 * Builds painter paths from unit points by first stretching them over a target rectangle. A
 * freehand stroke becomes an open centre line that still needs a pen width, while a flat one can
 * become a closed band that already contains its width. isFlatHorizontalStroke() is the test
 * callers use to choose between the two, and they must treat the result accordingly.
 */
#include "Document/Element/HighlightShape.h"

#include <algorithm>
#include <cmath>

namespace {

QPointF mapped(QPointF unit, const QRectF& rect) {
    return QPointF(rect.left() + unit.x() * rect.width(), rect.top() + unit.y() * rect.height());
}

} // namespace

QPainterPath highlightShapePath(const QList<QPointF>& points, const QRectF& rect) {
    QPainterPath path;
    if (points.isEmpty()) {
        return path;
    }
    QList<QPointF> q;
    for (QPointF p : points) {
        q.append(mapped(p, rect));
    }
    path.moveTo(q[0]);
    if (q.size() >= 3) {
        for (int i = 2; i < q.size(); ++i) {
            // Inner points are controls and the curve ends halfway to the next point, so
            // neighbouring curves meet without a kink. Points (0,0), (10,10), (20,0) give a curve
            // to (15,5), then the closing line to (20,0).
            path.quadTo(q[i - 1], (q[i - 1] + q[i]) / 2);
        }
        path.lineTo(q.last());
    } else {
        for (int i = 1; i < q.size(); ++i) {
            path.lineTo(q[i]);
        }
    }
    return path;
}

QPainterPath markerHighlightShapePath(const QList<QPointF>& points, const QRectF& rect, double width) {
    QPainterPath path;
    if (points.isEmpty()) {
        return path;
    }
    const QPointF first = points.first();
    const QPointF last = points.last();
    const double xL = rect.left() + rect.width() * std::min(first.x(), last.x());
    const double xR = rect.left() + rect.width() * std::max(first.x(), last.x());
    const double span = xR - xL;
    // A stroke that ends at the x where it began has no band, however far it went in between,
    // because only the end points count.
    if (span <= 0) {
        return path;
    }
    const double h = std::max(1.0, width) * 0.5;
    const double yc = rect.top() + rect.height() * first.y();
    const double top = yc - h;
    const double bottom = yc + h;
    const double c = std::min(0.16 * h, 2.0);
    // At most a third of the span, so the two corners of a very short band cannot overlap.
    const double e = std::min(c, span / 3);
    const int n = std::clamp(int(std::floor(span / 3)), 1, 512);
    const double amplitude = std::min(0.08 * h, 1.0);
    auto ripple = [&](double x, double phase) {
        // x is the distance from the band's left end, so moving the element leaves the ripple
        // unchanged.
        return amplitude * (0.45 * std::sin(0.49 * x + phase) + 0.2 * std::sin(1.13 * x + phase));
    };
    // Runs from e to span - e as i goes from 0 to n, so the long edges join the corner curves
    // exactly.
    auto vertexX = [&](int i) { return e + i * (span - 2 * e) / n; };

    path.moveTo(xL, top + e);
    path.quadTo(QPointF(xL, top), QPointF(xL + e, top + ripple(e, 0)));
    for (int i = 0; i <= n; ++i) {
        path.lineTo(xL + vertexX(i), top + ripple(vertexX(i), 0));
    }
    path.quadTo(QPointF(xR, top), QPointF(xR, top + e));
    path.lineTo(xR - 0.35 * c, bottom - e);
    path.quadTo(QPointF(xR, bottom), QPointF(xR - e, bottom + ripple(span - e, 2.1)));
    for (int i = n; i >= 0; --i) {
        path.lineTo(xL + vertexX(i), bottom + ripple(vertexX(i), 2.1));
    }
    path.quadTo(QPointF(xL, bottom), QPointF(xL + 0.35 * c, bottom - e));
    path.closeSubpath();
    return path;
}

bool isFlatHorizontalStroke(const QList<QPointF>& points) {
    if (points.size() < 2) {
        return false;
    }
    const double y = points.first().y();
    // Each point is compared with the first, not with its neighbour, so a slow drift cannot pass
    // as flat.
    return std::all_of(points.begin(), points.end(),
                       [y](QPointF p) { return std::abs(p.y() - y) < 0.00001; });
}
