#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>
#include <memory>

// Pictures to and from file bytes. Decoding goes through QImageReader with the allocation limit and
// pixel caps of InputLimits and accepts only the formats we import. The device pixel ratio travels as
// the PNG's resolution: 144 dpi means 2, 216 dpi 3, anything else 1.

class PictureDecodeBudget;

// Why bytes gave no picture, so that a person is told which: a file that is no picture at all needs
// another file, a damaged one another copy, a huge one another size.
enum class PictureFault {
    none,        // a picture came back (perhaps only part of it: see `damaged`)
    notAPicture, // no format we import
    tooLarge,    // a picture past the side or pixel limits
    damaged,     // it starts as a picture, but nothing usable could be read (cut short, corrupt data)
    overBudget,  // its pixels did not fit what was left of the budget
};

// Null when the bytes are no picture we accept, or it is too large, with why in `fault`. With a
// budget, its pixels are taken from it before anything is decoded; null, with the budget marked
// exceeded, when they do not fit. `damaged` is set when the decoder found the picture damaged (cut
// short, corrupt data): what it could read comes back, or null when nothing usable was read
// (nothing decoded, or a BMP cut short, whose missing rows the decoder leaves undefined).
QImage decodePicture(const QByteArray& bytes, PictureDecodeBudget* budget = nullptr, bool* damaged = nullptr,
                     PictureFault* fault = nullptr);

// decodePicture in two steps, for callers that take the pixels from a budget in an order of their
// own (several pictures decoded at once): the size first, the pixels only when asked. Lives on the
// thread that made it.
class PictureDecoder {
public:
    explicit PictureDecoder(const QByteArray& bytes);
    ~PictureDecoder();
    PictureDecoder(const PictureDecoder&) = delete;
    PictureDecoder& operator=(const PictureDecoder&) = delete;

    // The picture's size; invalid when the bytes are no picture we accept or it is too large.
    QSize size() const { return m_size; }
    // The picture as decodePicture gives it, `damaged` as there; null when the size is invalid.
    QImage read(bool* damaged = nullptr);
    // Why there is no size, or why the last read gave no picture.
    PictureFault fault() const { return m_fault; }

private:
    struct Reading;
    std::unique_ptr<Reading> m_reading;
    QSize m_size;
    PictureFault m_fault = PictureFault::notAPicture;
};

// Whether the bytes start as a PNG file does.
bool isPng(const QByteArray& bytes);

// PNG bytes of a picture, or empty when it cannot be encoded.
QByteArray encodePng(const QImage& picture);
