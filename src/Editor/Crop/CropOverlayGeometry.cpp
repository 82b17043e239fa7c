/*
 * Computes where the crop frame's grips lie, which one a point takes, and the rectangle a drag
 * gives. The functions keep no state: a drag passes the rectangle as it was at its start together
 * with the whole translation since. Distances meant for the screen go through gripScale(), while
 * minimumSide does not.
 */
#include "Editor/Crop/CropOverlayGeometry.h"

#include <QLineF>
#include <algorithm>
#include <array>
#include <cmath>

namespace CropOverlayGeometry {

namespace {

// The order settles ties in gripHit(): the comparison there is strict, so of two equally near
// grips the earlier one stays.
constexpr std::array<ResizeHandleKind, 8> gripOrder{ResizeHandleKind::topLeft,     ResizeHandleKind::top,
                                                    ResizeHandleKind::topRight,    ResizeHandleKind::right,
                                                    ResizeHandleKind::bottomRight, ResizeHandleKind::bottom,
                                                    ResizeHandleKind::bottomLeft,  ResizeHandleKind::left};

bool movesLeft(ResizeHandleKind k) {
    return k == ResizeHandleKind::topLeft || k == ResizeHandleKind::bottomLeft || k == ResizeHandleKind::left;
}
bool movesRight(ResizeHandleKind k) {
    return k == ResizeHandleKind::topRight || k == ResizeHandleKind::right ||
           k == ResizeHandleKind::bottomRight;
}
bool movesTop(ResizeHandleKind k) {
    return k == ResizeHandleKind::topLeft || k == ResizeHandleKind::top || k == ResizeHandleKind::topRight;
}
bool movesBottom(ResizeHandleKind k) {
    return k == ResizeHandleKind::bottomRight || k == ResizeHandleKind::bottom ||
           k == ResizeHandleKind::bottomLeft;
}

} // namespace

// Zoom 2 gives 0.5; below 0.2 the result stays at 5, which also keeps a zoom of 0 from dividing by
// zero.
double gripScale(double zoom) {
    return 1 / std::max(zoom, 0.2);
}

double hitTolerance(double zoom) {
    return 11 * gripScale(zoom);
}

double margin(double zoom) {
    return 11 * gripScale(zoom) + 4;
}

QPointF gripPoint(ResizeHandleKind grip, const QRectF& rect) {
    const QPointF unit = unitPosition(grip);
    return {rect.left() + rect.width() * unit.x(), rect.top() + rect.height() * unit.y()};
}

std::optional<ResizeHandleKind> gripHit(QPointF point, const QRectF& rect, double tolerance) {
    std::optional<ResizeHandleKind> best;
    double bestDistance = 0;
    for (ResizeHandleKind grip : gripOrder) {
        const double distance = QLineF(point, gripPoint(grip, rect)).length();
        if (distance <= tolerance && (!best || distance < bestDistance)) {
            best = grip;
            bestDistance = distance;
        }
    }
    // Edges are asked only when no grip point is within reach, so near a corner the corner wins
    // even if a side is closer.
    return best ? best : edgeHit(point, rect, tolerance);
}

std::optional<ResizeHandleKind> edgeHit(QPointF point, const QRectF& rect, double tolerance) {
    // Without this test a point far along the line of an edge would take it, since the distances
    // below are to the endless line and not to the side itself.
    if (point.x() < rect.left() - tolerance || point.x() > rect.right() + tolerance ||
        point.y() < rect.top() - tolerance || point.y() > rect.bottom() + tolerance) {
        return std::nullopt;
    }
    const std::array<std::pair<double, ResizeHandleKind>, 4> edges{{
        {std::abs(point.x() - rect.left()), ResizeHandleKind::left},
        {std::abs(point.x() - rect.right()), ResizeHandleKind::right},
        {std::abs(point.y() - rect.top()), ResizeHandleKind::top},
        {std::abs(point.y() - rect.bottom()), ResizeHandleKind::bottom},
    }};
    std::optional<ResizeHandleKind> best;
    double bestDistance = 0;
    for (const auto& [distance, edge] : edges) {
        if (distance <= tolerance && (!best || distance < bestDistance)) {
            best = edge;
            bestDistance = distance;
        }
    }
    return best;
}

QRectF movedRect(const QRectF& start, QPointF translation, const QRectF& bounds) {
    // With bounds from 0 to 100, a crop 40 wide at 50 moved by 30 would start at 80 and is held to
    // 60, its size unchanged.
    const double x = std::min(std::max(bounds.left(), bounds.right() - start.width()),
                              std::max(start.left() + translation.x(), bounds.left()));
    const double y = std::min(std::max(bounds.top(), bounds.bottom() - start.height()),
                              std::max(start.top() + translation.y(), bounds.top()));
    return {x, y, start.width(), start.height()};
}

QRectF resizedRect(const QRectF& start, ResizeHandleKind grip, QPointF translation, const QRectF& bounds) {
    // Each moving edge is held to the minimum side first and then to the bounds, so that bounds
    // narrower than the minimum still hold the rectangle.
    const auto held = [](double value, double low, double high) {
        return std::max(low, std::min(value, high));
    };
    double left = start.left();
    double right = start.right();
    double top = start.top();
    double bottom = start.bottom();
    if (movesLeft(grip)) {
        // With left 20, right 60 and bounds from 0 to 100, a move of 50 asks for 70, the minimum
        // side allows 44, and 44 is kept. In bounds from 0 to 10 with right at 10, the minimum
        // side asks for -6, which the outer clamp brings back to 0.
        left = held(std::min(right - minimumSide, std::max(start.left() + translation.x(), bounds.left())),
                    bounds.left(), bounds.right());
    }
    if (movesRight(grip)) {
        right = held(std::min(bounds.right(), std::max(start.right() + translation.x(), left + minimumSide)),
                     bounds.left(), bounds.right());
    }
    if (movesTop(grip)) {
        top = held(std::min(bottom - minimumSide, std::max(start.top() + translation.y(), bounds.top())),
                   bounds.top(), bounds.bottom());
    }
    if (movesBottom(grip)) {
        bottom =
            held(std::min(bounds.bottom(), std::max(start.bottom() + translation.y(), top + minimumSide)),
                 bounds.top(), bounds.bottom());
    }
    // A starting rectangle beyond the bounds can leave the held edge past the opposite one; the
    // size then becomes 0 rather than negative.
    return {left, top, std::max(0.0, right - left), std::max(0.0, bottom - top)};
}

} // namespace CropOverlayGeometry
