#pragma once

#include "Document/Element/CanvasElement.h"

#include <QImage>
#include <QRectF>

// The part of an image element's picture that its crop shows, in the picture's pixels: the whole
// picture without a crop; empty when the crop holds no pixels, and for other kinds.
QRectF croppedPixelRect(const CanvasElement& element);

// That part as a picture of its own (the picture itself when nothing is cropped, else from the
// cropped-picture cache); null unless the element is an image whose crop keeps pixels, so that
// nothing that works on the shown part ever gets the whole picture instead.
QImage croppedImage(const CanvasElement& element);
