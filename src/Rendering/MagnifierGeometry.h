#pragma once

#include <QLineF>
#include <QRectF>
#include <QSizeF>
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

// The drawn zoom: values below 1 count as 1.
inline double effectiveMagnifierZoom(double zoom) {
    return zoom > 1 ? zoom : 1;
}
