#pragma once

#include "Document/Element/CanvasHandle.h"

#include <QPointF>
#include <QRectF>
#include <optional>

// Measures and drags of the crop frame, in the cropped element's own unrotated points.
namespace CropOverlayGeometry {

// A crop keeps at least this much in each direction (not scaled by the zoom).
inline constexpr double minimumSide = 16;

// Canvas points per screen point of the frame's lines and grips: 1 / max(zoom, 0.2).
double gripScale(double zoom);
// How far from a grip or edge a press still takes it: 11 screen points.
double hitTolerance(double zoom);
// How far the overlay reaches beyond the element, for grips that stand out of it.
double margin(double zoom);

// The grip's point on `rect`.
QPointF gripPoint(ResizeHandleKind grip, const QRectF& rect);
// The grip under `point`: the nearest grip point within `tolerance` (ties to the earlier grip),
// else the nearest edge within it (left, right, top, bottom; ties to the earlier).
std::optional<ResizeHandleKind> gripHit(QPointF point, const QRectF& rect, double tolerance);
std::optional<ResizeHandleKind> edgeHit(QPointF point, const QRectF& rect, double tolerance);

// `start` moved by `translation`, kept inside `bounds` (one larger than them sticks to their
// minimum edge).
QRectF movedRect(const QRectF& start, QPointF translation, const QRectF& bounds);
// The edges `grip` names moved by `translation`, each kept inside `bounds` and at least
// `minimumSide` from the opposite edge; never outside `bounds`, even when they are smaller than that.
QRectF resizedRect(const QRectF& start, ResizeHandleKind grip, QPointF translation, const QRectF& bounds);

} // namespace CropOverlayGeometry
