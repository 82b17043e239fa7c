#pragma once

#include "Document/Element/CanvasElement.h"
#include "Document/Layout/MagnifierPlacement.h"

#include <QLineF>
#include <QRectF>
#include <QSizeF>
#include <optional>

// The dashed connector between source and lens, from edge to edge along the line joining their
// centres (both taken as axis-aligned rectangles); nothing when they touch along that line or
// their centres lie within a point.
std::optional<QLineF> magnifierConnector(const QRectF& source, const QRectF& lens);

// How an image element lays its picture out in its content rectangle: aspect fill, centred. The
// result may stick out of the content rectangle.
QRectF hostPictureRect(const QSizeF& pictureSize, const QRectF& contentRect);

// The source area of a magnifier on the canvas: the lens's size divided by the drawn zoom, centred
// on the host's point at the magnifier's unit source (turned and moved with the host). The result is
// axis-aligned; the drawn outline turns with the host.
QRectF magnifierSourceRect(const CanvasElement& magnifier, const CanvasElement& host);
