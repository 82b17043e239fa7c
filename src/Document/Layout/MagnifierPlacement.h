#pragma once

#include "Document/Element/CanvasElement.h"

#include <QList>
#include <QPointF>
#include <QRectF>
#include <limits>

// The drawn zoom: values below 1 (or not finite) count as 1.
inline double effectiveMagnifierZoom(double zoom) {
    return zoom > 1 && zoom < std::numeric_limits<double>::infinity() ? zoom : 1;
}

// Where a new magnifier's lens goes for a source rectangle and a zoom on a canvas of W x H points:
// 28 points right of the source, else left of it, else centred over it; level with the source;
// kept inside the canvas as far as it fits.
QRectF magnifierLensFrame(const QRectF& source, double zoom, double canvasWidth, double canvasHeight);

// The unit point of the host's box for a canvas point, held to the host's picture area (the content
// rectangle of a device or browser frame, never the frame's chrome).
QPointF magnifierSourceUnitPoint(const CanvasElement& host, QPointF canvasPoint);

// A drag of a magnifier's source handle, from the copies taken when it began. It changes nothing:
// the editor shows `movedElement` while the drag lasts and commits with
// `CanvasDocument::moveMagnifierSource`.
struct MagnifierSourceDrag {
    CanvasElement original;
    CanvasElement host;
    QPointF start;

    // The magnifier with its source dragged to `point`: on the topmost visible, unlocked picture
    // under the moved source, else on the drag's host, held to that picture's area.
    CanvasElement movedElement(QPointF point, const QList<CanvasElement>& elements) const;
};
