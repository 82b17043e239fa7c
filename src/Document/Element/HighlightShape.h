#pragma once

#include <QList>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>

// Paths of highlighter and freehand strokes stored as unit points of their element's frame.

// The smoothed centre line through the points mapped into `rect` (curves through midpoints).
QPainterPath highlightShapePath(const QList<QPointF>& points, const QRectF& rect);

// The felt-marker band of a flat stroke: from the smaller to the larger x of the first and last
// points, `width` high, with soft corners, slightly rippled long edges and slanted ends.
QPainterPath markerHighlightShapePath(const QList<QPointF>& points, const QRectF& rect, double width);

// True for two or more points that all share the first point's y (within 0.00001).
bool isFlatHorizontalStroke(const QList<QPointF>& points);
