#pragma once

#include <QImage>
#include <QRect>
#include <QRectF>
#include <QSizeF>
#include <optional>

// Crop rectangles are unit rectangles of a picture, origin top-left.

// The crop of the full picture that shows `drawn` (a rectangle in the element's displayed frame of
// `displayed` size) when the element currently shows `current` (none: the whole picture). Held to
// the unit square; a displayed size without area keeps the current crop.
QRectF composedCropRect(const std::optional<QRectF>& current, const QRectF& drawn, const QSizeF& displayed);

// The size the whole picture would have at the scale a part of `displayed` size shows it; a side
// the crop gives no length to stays as it is.
QSizeF uncroppedSize(QSizeF displayed, const QRectF& crop);

// The pixels of a picture of `pixels` size that the unit rectangle `crop` keeps: the origin rounded
// down, each side rounded to the nearest pixel but at least 1, held to the picture. Empty when the
// crop lies outside it.
QRect cropPixelRect(QSize pixels, const QRectF& crop);

// The part of `picture` inside the unit rectangle `crop`, keeping its pixel ratio; null when the
// crop keeps no pixels. Never the whole picture in place of a part.
QImage cropImage(const QImage& picture, const QRectF& crop);
