#pragma once

#include <QList>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>

// Paths of highlighter and freehand strokes. Points are unit coordinates of the element box,
// mapped into a rectangle as (minX + x * width, minY + y * height).

// True when there are at least two points and all lie on the first point's height (within 1e-5).
bool isFlatHorizontalStroke(const QList<QPointF>& points);

namespace HighlightShape {
// The centre line smoothed through the midpoints of consecutive points.
QPainterPath path(const QList<QPointF>& points, const QRectF& rect);
} // namespace HighlightShape

namespace MarkerHighlightShape {
// A felt-marker band of the given stroke width between the first and last point's x, at the first
// point's height: softly rounded corners, slightly wavy long edges, chisel-slanted ends.
QPainterPath path(const QList<QPointF>& points, const QRectF& rect, double width);
} // namespace MarkerHighlightShape
