#pragma once

#include <QImage>
#include <QString>

// The base64 text of a picture's PNG as a canvas file holds it, encoded once per picture: elements
// that share a picture's pixels (see SharedPictures) and every autosave of a picture that has not
// changed take the same text instead of encoding it again. Found by `QImage::cacheKey`, which changes
// with the pixels; at most 64 MiB of text kept, the least recently used dropped first. Empty when
// the picture cannot be encoded. Safe to use from any thread.
QString base64PngOf(const QImage& picture);
