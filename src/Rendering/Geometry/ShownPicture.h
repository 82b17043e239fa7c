#pragma once

#include "Document/Element/CanvasElement.h"

#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QSize>
#include <optional>

// What of an image element's picture a person sees. The picture (its crop, when it has one) is laid
// out aspect-filled in the frame's picture area (the whole frame, or a device frame's screen) and
// cut at that area's edges, so a picture whose shape is not its frame's shows only a part of itself.
// Unit space here is the element's: 0 to 1 across its unrotated frame, origin top-left.
struct ShownPicture {
    // The part that shows, in whole pixels of the (cropped) picture: every pixel that shows at all.
    QRect pixels;
    // Where that part lies, in the element's unit space.
    QRectF part;
    // Where the picture shows, in the element's unit space: the part cut to the picture area.
    QRectF visible;

    // A rectangle given in the part's own unit space, in the element's unit space, cut to what
    // shows; empty when none of it shows.
    QRectF elementRect(const QRectF& partUnit) const;
    // A point of the element's unit space in the part's own unit space.
    QPointF partPoint(QPointF elementUnit) const;
};

// Nothing when the element has no frame or `pictureSize` (the pixels of the picture it shows, after
// its crop) holds no pixel, or nothing of the picture shows.
std::optional<ShownPicture> shownPicture(const CanvasElement& image, QSize pictureSize);
