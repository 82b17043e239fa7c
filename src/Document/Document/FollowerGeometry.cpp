/*
 * Converts a follower's frame between canvas coordinates and fractions of its host, and measures
 * whether the two still meet. Recording and placing are inverse steps, apart from a minimum size
 * when placing. Check that the host can hold anchors before recording, because recording divides
 * by both of its sides. Angles are in radians.
 */
#include "Document/Document/FollowerGeometry.h"

#include "Document/Element/CanvasElement.h"

#include <QPolygonF>
#include <algorithm>
#include <cmath>

bool canHoldAnchors(const CanvasElement& host) {
    return host.size.width() > 0 && host.size.height() > 0;
}

void recordAnchor(CanvasElement& follower, const CanvasElement& host) {
    const double w = host.size.width();
    const double h = host.size.height();
    const double theta = host.rotation;
    const QPointF d = follower.position - host.position;
    // Turns the offset back by the host's rotation. With a 200 × 100 host at (300, 200) turned a
    // quarter, a follower at (300, 250) gets local (50, 0) and anchor centre (0.75, 0.5).
    const QPointF local(d.x() * std::cos(theta) + d.y() * std::sin(theta),
                        -d.x() * std::sin(theta) + d.y() * std::cos(theta));
    follower.anchorCenter = QPointF((local.x() + w / 2) / w, (local.y() + h / 2) / h);
    follower.anchorSize = QSizeF(follower.size.width() / w, follower.size.height() / h);
    follower.anchorRotation = follower.rotation - theta;
}

void placeOnHost(CanvasElement& follower, const CanvasElement& host) {
    const double w = host.size.width();
    const double h = host.size.height();
    const double theta = host.rotation;
    const QPointF local(follower.anchorCenter->x() * w - w / 2, follower.anchorCenter->y() * h - h / 2);
    follower.position =
        QPointF(host.position.x() + local.x() * std::cos(theta) - local.y() * std::sin(theta),
                host.position.y() + local.x() * std::sin(theta) + local.y() * std::cos(theta));
    // The floor of 1 keeps a follower from collapsing on a tiny host; the fractions stay
    // unchanged, so it regains its size when the host grows.
    follower.size = QSizeF(std::max(1.0, follower.anchorSize->width() * w),
                           std::max(1.0, follower.anchorSize->height() * h));
    // Without a recorded turn the follower keeps its own rotation.
    if (follower.anchorRotation) {
        follower.rotation = *follower.anchorRotation + theta;
    }
}

double areaOnHost(const CanvasElement& follower, const CanvasElement& host) {
    QPolygonF frame;
    for (const QPointF corner : follower.corners()) {
        // In the host's own frame the host is an upright rectangle at the origin, whatever its
        // rotation.
        frame.append(host.localPoint(corner));
    }
    const QPolygonF shared = frame.intersected(QPolygonF(QRectF(QPointF(0, 0), host.size)));
    double twiceArea = 0;
    for (qsizetype i = 0; i < shared.size(); ++i) {
        const QPointF a = shared[i];
        const QPointF b = shared[(i + 1) % shared.size()];
        twiceArea += a.x() * b.y() - b.x() * a.y();
    }
    // The sum's sign depends on the corner order, hence the absolute value; no overlap gives 0.
    return std::abs(twiceArea) / 2;
}

bool tieMeets(const PointAttachment& tie, const CanvasElement& host, QPointF point) {
    const QPointF place = host.canvasPointOfUnit(tie.unit);
    return std::hypot(point.x() - place.x(), point.y() - place.y()) <= tieTolerance;
}
