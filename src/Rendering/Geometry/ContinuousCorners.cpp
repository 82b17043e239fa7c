#include "Rendering/Geometry/ContinuousCorners.h"

#include <QTransform>
#include <algorithm>
#include <cmath>

namespace {

// The extent of a smooth corner along each edge, as a multiple of its radius.
constexpr double smoothExtent = 1.52866;

// One smooth corner from the top edge to the right edge, for the top-right corner of a rectangle
// whose corner point is at the origin, with x to the left and y downwards.
void addSmoothCorner(QPainterPath& path, const QTransform& corner, double r) {
    const auto p = [&](double x, double y) { return corner.map(QPointF(x * r, y * r)); };
    path.cubicTo(p(1.08849, 0), p(0.86840, 0), p(0.66993, 0.06359));
    path.lineTo(p(0.63149, 0.07491));
    path.cubicTo(p(0.37282, 0.16905), p(0.16905, 0.37282), p(0.07491, 0.63149));
    path.lineTo(p(0.06359, 0.66993));
    path.cubicTo(p(0, 0.86840), p(0, 1.08849), p(0, smoothExtent));
}

} // namespace

double limitedCornerRadius(double cornerRadius, double width, double height) {
    return std::max(0.0, std::min(cornerRadius, 0.5 * std::min(width, height)));
}

QRectF insetForStroke(const QRectF& rect, double lineWidth) {
    const double half = lineWidth / 2;
    return rect.adjusted(half, half, -half, -half);
}

QPainterPath continuousRoundedRect(const QRectF& rect, double radius) {
    QPainterPath path;
    const QRectF r = rect.normalized();
    if (r.isEmpty()) {
        if (r.width() > 0 || r.height() > 0)
            path.addRect(r);
        return path;
    }
    const double radiusLimit = limitedCornerRadius(radius, r.width(), r.height());
    if (radiusLimit <= 0) {
        path.addRect(r);
        return path;
    }
    if (radiusLimit * smoothExtent > 0.5 * std::min(r.width(), r.height())) {
        // Circular corners, clockwise from the top edge.
        const double d = 2 * radiusLimit;
        path.moveTo(r.left() + radiusLimit, r.top());
        path.lineTo(r.right() - radiusLimit, r.top());
        path.arcTo(QRectF(r.right() - d, r.top(), d, d), 90, -90);
        path.lineTo(r.right(), r.bottom() - radiusLimit);
        path.arcTo(QRectF(r.right() - d, r.bottom() - d, d, d), 0, -90);
        path.lineTo(r.left() + radiusLimit, r.bottom());
        path.arcTo(QRectF(r.left(), r.bottom() - d, d, d), 270, -90);
        path.lineTo(r.left(), r.top() + radiusLimit);
        path.arcTo(QRectF(r.left(), r.top(), d, d), 180, -90);
        path.closeSubpath();
        return path;
    }
    const double e = radiusLimit * smoothExtent;
    // Each corner's frame: origin at the corner, first axis pointing back along the incoming edge,
    // second axis along the outgoing edge.
    const QTransform topRight(-1, 0, 0, 1, r.right(), r.top());
    const QTransform bottomRight(0, -1, -1, 0, r.right(), r.bottom());
    const QTransform bottomLeft(1, 0, 0, -1, r.left(), r.bottom());
    const QTransform topLeft(0, 1, 1, 0, r.left(), r.top());
    path.moveTo(r.left() + e, r.top());
    path.lineTo(r.right() - e, r.top());
    addSmoothCorner(path, topRight, radiusLimit);
    path.lineTo(r.right(), r.bottom() - e);
    addSmoothCorner(path, bottomRight, radiusLimit);
    path.lineTo(r.left() + e, r.bottom());
    addSmoothCorner(path, bottomLeft, radiusLimit);
    path.lineTo(r.left(), r.top() + e);
    addSmoothCorner(path, topLeft, radiusLimit);
    path.closeSubpath();
    return path;
}
