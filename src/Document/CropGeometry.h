#pragma once

#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <optional>

// Crop rectangles are unit rectangles of a picture, origin top-left.

// The crop of the full picture that shows `drawn` (a rectangle in the element's displayed frame of
// `displayed` size) when the element currently shows `current` (none: the whole picture). Held to
// the unit square.
QRectF composedCropRect(const std::optional<QRectF>& current, const QRectF& drawn, const QSizeF& displayed);

// The part of `picture` inside the unit rectangle `crop`, keeping its pixel ratio; the picture itself
// when the crop has no pixels.
QImage croppedPicture(const QImage& picture, const QRectF& crop);
