#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

// Pictures to and from file bytes. Decoding goes through QImageReader with the allocation limit and
// pixel caps of InputLimits and accepts only the formats we import. The device pixel ratio travels as
// the PNG's resolution: 144 dpi means 2, 216 dpi 3, anything else 1.

class PictureDecodeBudget;

// Null when the bytes are no picture we accept, or it is too large. With a budget, its pixels are
// taken from it before anything is decoded; null, with the budget marked exceeded, when they do not
// fit. `damaged` is set when the decoder found the picture damaged (cut short, corrupt data): what
// it could read comes back, or null when nothing usable was read (nothing decoded, or a BMP cut
// short, whose missing rows the decoder leaves undefined).
QImage decodePicture(const QByteArray& bytes, PictureDecodeBudget* budget = nullptr, bool* damaged = nullptr);

// Whether the bytes start as a PNG file does.
bool isPng(const QByteArray& bytes);

// PNG bytes of a picture, or empty when it cannot be encoded.
QByteArray encodePng(const QImage& picture);
