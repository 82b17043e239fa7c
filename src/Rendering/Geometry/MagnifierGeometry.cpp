/*
 * Finds the canvas area a magnifier enlarges and the line that ties it to its lens. The source
 * area follows from the lens size, the drawn zoom and the host's own placement. The connector
 * takes both rectangles as plain input, so nothing is kept between calls.
 */
#include "Rendering/Geometry/MagnifierGeometry.h"

#include "Backgrounds/PictureFill.h"

#include <algorithm>
#include <cmath>
#include <limits>

std::optional<QLineF> magnifierConnector(const QRectF& source, const QRectF& lens) {
    const QPointF a = source.center();
    const QPointF b = lens.center();
    const QPointF d = b - a;
    const double length = std::hypot(d.x(), d.y());
    // Also keeps the division by the length below away from zero.
    if (length <= 1)
        return std::nullopt;
    const QPointF u = d / length;
    // A ray from the centre leaves through whichever pair of sides it meets first. For a 100 by 60
    // box and direction (0.6, 0.8) that is min(30 / 0.8, 50 / 0.6) = 37.5. A component near zero
    // counts as never reaching its sides.
    const auto edgeDistance = [&u](const QSizeF& size) {
        constexpr double far = std::numeric_limits<double>::infinity();
        const double alongY = std::abs(u.y()) > 0.0001 ? (size.height() / 2) / std::abs(u.y()) : far;
        const double alongX = std::abs(u.x()) > 0.0001 ? (size.width() / 2) / std::abs(u.x()) : far;
        return std::min(alongY, alongX);
    };
    const double ra = edgeDistance(source.size());
    const double rb = edgeDistance(lens.size());
    if (length <= ra + rb)
        return std::nullopt;
    return QLineF(a + u * ra, b - u * rb);
}

QRectF hostPictureRect(const QSizeF& pictureSize, const QRectF& contentRect) {
    return aspectFillRect(pictureSize, contentRect);
}

QRectF magnifierSourceRect(const CanvasElement& magnifier, const CanvasElement& host) {
    const double zoom = effectiveMagnifierZoom(magnifier.magnifierZoom);
    const QPointF centre = host.canvasPoint(QPointF(magnifier.magnifierSource.x() * host.size.width(),
                                                    magnifier.magnifierSource.y() * host.size.height()));
    const QSizeF size = magnifier.size / zoom;
    return {centre.x() - size.width() / 2, centre.y() - size.height() / 2, size.width(), size.height()};
}
