#pragma once

#include <QImage>

// Pictures with the same pixels share one copy of them. The same screenshot pasted a thousand
// times, or a canvas file that holds one picture many times, then keeps its pixels once, and every
// cache keyed by a picture's identity (`QImage::cacheKey`: cropped parts, render signatures,
// encoded files) keeps one entry for all of them. A picture is only shared while someone holds it;
// the table lets go of pixels nobody else uses. Safe to use from any thread.
//
// The picture that has the same size, format, point scale and pixels as `picture` and is already
// held somewhere, else `picture` itself, which later calls then find.
QImage sharedPicture(const QImage& picture);

// Distinct pictures the table holds now (tests and benchmarks).
int sharedPictureCount();
