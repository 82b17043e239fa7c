#pragma once

#include "Document/Element/CanvasElement.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>

// An image element with a device or browser frame, drawn in the element's own box: origin at the
// top-left of its unrotated frame, size element.size. `picture` is the picture as the element shows
// it (already cropped). The caller places, rotates and fades the result.
void paintFramedImage(QPainter& painter, const CanvasElement& element, const QImage& picture,
                      bool showShadow);

// The laptop base's outline: square top corners, bottom corners curved as quadratic curves of
// `radius` (held to half the rectangle's shorter side).
QPainterPath bottomRoundedRectPath(const QRectF& rect, double radius);
