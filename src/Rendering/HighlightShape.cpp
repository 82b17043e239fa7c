/*
 * Builds painter paths for strokes whose points are fractions of a rectangle. The freehand path
 * maps every point and curves through the midpoints between them. The marker path takes just the
 * first and last point, works out a band around the first point's height and traces its outline
 * clockwise as one closed shape. Both return an empty path when there are no points.
 */
#include "Rendering/HighlightShape.h"

#include <algorithm>
#include <cmath>

namespace {

QPointF mapped(const QPointF& unit, const QRectF& rect) {
    return {rect.left() + unit.x() * rect.width(), rect.top() + unit.y() * rect.height()};
}

} // namespace

bool isFlatHorizontalStroke(const QList<QPointF>& points) {
    if (points.size() < 2)
        return false;
    const double y = points.first().y();
    // Compared with the first point rather than the previous one, so a slow drift cannot add up
    // unnoticed. The tolerance is in unit coordinates, whatever the size of the box.
    return std::all_of(points.begin(), points.end(),
                       [y](const QPointF& point) { return std::abs(point.y() - y) < 0.00001; });
}

QPainterPath HighlightShape::path(const QList<QPointF>& points, const QRectF& rect) {
    QPainterPath result;
    if (points.isEmpty())
        return result;
    QList<QPointF> q;
    q.reserve(points.size());
    for (const QPointF& point : points)
        q.append(mapped(point, rect));
    result.moveTo(q.first());
    if (q.size() >= 3) {
        // Inner points act as control points and midpoints as joints, so neighbouring curves share
        // a tangent. For x at 0, 10 and 20 the curve runs from 0 with control 10 to 15, and the
        // line after the loop covers 15 to 20.
        for (qsizetype i = 2; i < q.size(); ++i)
            result.quadTo(q[i - 1], (q[i - 1] + q[i]) / 2);
        result.lineTo(q.last());
    } else {
        // Two points give a straight line; a single point leaves just the moveTo, with nothing to
        // stroke.
        for (qsizetype i = 1; i < q.size(); ++i)
            result.lineTo(q[i]);
    }
    return result;
}

QPainterPath MarkerHighlightShape::path(const QList<QPointF>& points, const QRectF& rect, double width) {
    QPainterPath result;
    if (points.isEmpty())
        return result;
    const QPointF first = points.first();
    const QPointF last = points.last();
    const double xL = rect.left() + rect.width() * std::min(first.x(), last.x());
    const double xR = rect.left() + rect.width() * std::max(first.x(), last.x());
    const double span = xR - xL;
    // Written as a negation so that a NaN span is turned away together with a zero one.
    if (!(span > 0))
        return result;

    const double h = std::max(1.0, width) * 0.5;
    const double yc = rect.top() + rect.height() * first.y();
    const double top = yc - h;
    const double bottom = yc + h;
    // Corner size and waviness grow with the band up to a cap: width 20 gives h 10, c 1.6 and
    // amplitude 0.8. Holding e to a third of the span keeps the two corners from meeting on a very
    // short stroke.
    const double c = std::min(0.16 * h, 2.0);
    const double e = std::min(c, span / 3);
    // Steps are about 3 units long, so a span of 90 gets 30; beyond 1536 the cap of 512 makes them
    // longer.
    const int n = std::clamp(static_cast<int>(std::floor(span / 3)), 1, 512);
    const double amplitude = std::min(0.08 * h, 1.0);
    const auto ripple = [amplitude](double x, double phase) {
        return amplitude * (0.45 * std::sin(0.49 * x + phase) + 0.2 * std::sin(1.13 * x + phase));
    };
    // Runs from e at i = 0 to span - e at i = n, exactly where the corner curves end and begin.
    const auto vertex = [&](int i) { return e + i * (span - 2 * e) / n; };

    result.moveTo(xL, top + e);
    result.quadTo(xL, top, xL + e, top + ripple(e, 0));
    for (int i = 0; i <= n; ++i)
        result.lineTo(xL + vertex(i), top + ripple(vertex(i), 0));
    result.quadTo(xR, top, xR, top + e);
    // The lower corners sit 0.35 * c further in than the upper ones, which slants both ends. The
    // bottom edge uses another ripple phase, so it does not mirror the top.
    result.lineTo(xR - 0.35 * c, bottom - e);
    result.quadTo(xR, bottom, xR - e, bottom + ripple(span - e, 2.1));
    for (int i = n; i >= 0; --i)
        result.lineTo(xL + vertex(i), bottom + ripple(vertex(i), 2.1));
    result.quadTo(xL, bottom, xL + 0.35 * c, bottom - e);
    result.closeSubpath();
    return result;
}
