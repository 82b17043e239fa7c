#pragma once

#include "Document/Element/CanvasElement.h"
#include "Rendering/Geometry/ShownPicture.h"

#include <QImage>
#include <QList>
#include <QPolygonF>
#include <optional>

// The picture of an image element as a reader of the canvas sees it: only the part that shows in
// the element's frame (its crop, aspect-filled and cut at the frame's edges), with every shown
// redaction above it filled in black. Text read off it never holds what a redaction covers, however
// little of a recognised line the redaction spans, nor what the frame cuts off.
struct ReadablePicture {
    QImage picture;
    // Where `picture` lies in the element's frame; nothing when no part of it shows.
    std::optional<ShownPicture> shown;

    // Polygons in the element's unit space, in the unit space of `picture`.
    QList<QPolygonF> inPicture(const QList<QPolygonF>& elementUnit) const;
};

// The readable picture of the image element at `index`; its picture is null when nothing shows.
ReadablePicture readablePicture(const QList<CanvasElement>& elements, qsizetype index);
