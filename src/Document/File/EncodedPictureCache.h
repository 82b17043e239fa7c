#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <optional>

// A picture's PNG as a canvas file holds it under "png": padded base64 with every "/" written as
// "\/", the text exactly as the file's JSON writer writes it. Encoded once per picture: elements that
// share a picture's pixels (see SharedPictures) and every save of a picture that has not changed
// take the same text instead of encoding it again. Found by `QImage::cacheKey`, which changes with
// the pixels; at most 64 MiB of text kept, the least recently used dropped first. The length of each
// text is kept long after the text itself, so counting what a canvas file will hold never encodes a
// picture twice. Safe to use from any thread.

// Empty when the picture cannot be encoded.
QByteArray storedPngText(const QImage& picture);
// The length of storedPngText(picture), encoding it when it is not known yet; 0 when it cannot be
// encoded.
qint64 storedPngTextSize(const QImage& picture);
// The same when it is known without encoding.
std::optional<qint64> knownStoredPngTextSize(const QImage& picture);
// At least storedPngTextSize(picture), whatever the pixels, found without encoding.
qint64 storedPngTextSizeBound(const QImage& picture);

// Any bytes (a PNG kept from a file, a background picture's file) as a canvas file holds them, and
// the length of that text.
QByteArray storedBytesText(const QByteArray& bytes);
qint64 storedBytesTextSize(const QByteArray& bytes);

// Whether pictures that arrive together are worth measuring (storedPngTextSize) on the thread that
// read them before they are placed: several large ones could bring a canvas to its room, where
// placing would otherwise measure them on the GUI thread. One picture, or small ones, are better
// placed first and measured after, so that the first shows at once.
bool measureBeforePlacing(const QList<QImage>& pictures);
