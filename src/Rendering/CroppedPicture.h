#pragma once

#include "Document/CanvasElement.h"

#include <QImage>
#include <QRectF>

// The part of an image element's picture that its crop shows, in the picture's pixels: the whole
// picture without a crop, or when the crop holds no pixels. Empty for other kinds.
QRectF croppedPixelRect(const CanvasElement& element);

// That part as a picture of its own (sharing the pixels when nothing is cropped); null unless the
// element is an image.
QImage croppedImage(const CanvasElement& element);
