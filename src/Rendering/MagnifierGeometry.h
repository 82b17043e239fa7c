#pragma once

#include "Document/CanvasElement.h"

#include <QLineF>
#include <QRectF>
#include <QSizeF>
#include <limits>
#include <optional>

// Where a new magnifier's lens goes for a source rectangle and a zoom on a canvas of W x H points:
// 28 points right of the source, else left of it, else centred over it; level with the source;
// kept inside the canvas as far as it fits.
QRectF magnifierLensFrame(const QRectF& source, double zoom, double canvasWidth, double canvasHeight);

// The dashed connector between source and lens, from edge to edge along the line joining their
// centres (both taken as axis-aligned rectangles); nothing when they touch along that line or
// their centres lie within a point.
std::optional<QLineF> magnifierConnector(const QRectF& source, const QRectF& lens);

// How an image element lays its picture out in its content rectangle: aspect fill, centred. The
// result may stick out of the content rectangle.
QRectF hostPictureRect(const QSizeF& pictureSize, const QRectF& contentRect);

// The drawn zoom: values below 1 (or not finite) count as 1.
inline double effectiveMagnifierZoom(double zoom) {
    return zoom > 1 && zoom < std::numeric_limits<double>::infinity() ? zoom : 1;
}

// The source area of a magnifier on the canvas: the lens's size divided by the drawn zoom, centred
// on the host's point at the magnifier's unit source (turned and moved with the host). The result is
// axis-aligned; the drawn outline turns with the host.
QRectF magnifierSourceRect(const CanvasElement& magnifier, const CanvasElement& host);

// The unit point of the host's box for a canvas point, held to the host's picture area (the content
// rectangle of a device or browser frame, never the frame's chrome).
QPointF magnifierSourceUnitPoint(const CanvasElement& host, QPointF canvasPoint);
