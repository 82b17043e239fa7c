/*
 * Makes the content of an element for each kind, and compares contents and pictures. The factories
 * start from a default value and fill in what their kind uses. A picture read from a PNG also
 * records its cache key and pixel ratio, which are later held against the current image to decide
 * whether the old bytes can be written again.
 */
#include "Document/Element/CanvasElementKind.h"

#include "Document/Element/FullColourPicture.h"
#include "Document/File/EncodedPictureCache.h"

#include <cstring>

CanvasElementKind CanvasElementKind::ofImage(const QImage& picture) {
    CanvasElementKind kind;
    kind.type = Type::image;
    kind.image = fullColourPicture(picture);
    return kind;
}

CanvasElementKind CanvasElementKind::ofImage(const QImage& picture, const QByteArray& png) {
    CanvasElementKind kind = ofImage(picture);
    kind.imagePng = png;
    // The key comes from the picture passed in, while unchangedImagePng() tests the stored
    // `image`. If fullColourPicture() returns a picture with another key, the bytes are not
    // reused.
    kind.imagePngKey = picture.cacheKey();
    kind.imagePngRatio = picture.devicePixelRatio();
    kind.imagePngStoredSize = storedBytesTextSize(png);
    return kind;
}

// No pixels are compared: an edit that restores identical pixels under a new key still gives
// nothing, as does a ratio changed from 2 to 1.
std::optional<QByteArray> CanvasElementKind::unchangedImagePng() const {
    if (type != Type::image || imagePng.isEmpty() || image.isNull() || image.cacheKey() != imagePngKey ||
        image.devicePixelRatio() != imagePngRatio) {
        return std::nullopt;
    }
    return imagePng;
}

CanvasElementKind CanvasElementKind::ofText(const QString& text) {
    CanvasElementKind kind;
    kind.type = Type::text;
    kind.text = text;
    return kind;
}

CanvasElementKind CanvasElementKind::ofEmoji(const QString& emoji) {
    CanvasElementKind kind;
    kind.type = Type::emoji;
    kind.text = emoji;
    return kind;
}

CanvasElementKind CanvasElementKind::ofArrow(QPointF start, QPointF end) {
    CanvasElementKind kind;
    kind.type = Type::arrow;
    kind.start = start;
    kind.end = end;
    return kind;
}

CanvasElementKind CanvasElementKind::ofLine(QPointF start, QPointF end) {
    CanvasElementKind kind = ofArrow(start, end);
    kind.type = Type::line;
    return kind;
}

CanvasElementKind CanvasElementKind::ofHighlight(const QList<QPointF>& points) {
    CanvasElementKind kind;
    kind.type = Type::highlight;
    kind.points = points;
    return kind;
}

CanvasElementKind CanvasElementKind::ofDraw(const QList<QPointF>& points) {
    CanvasElementKind kind = ofHighlight(points);
    kind.type = Type::draw;
    return kind;
}

CanvasElementKind CanvasElementKind::ofCounter(int number) {
    CanvasElementKind kind;
    kind.type = Type::counter;
    kind.number = number;
    return kind;
}

// Meant for kinds without content; passing Type::text, for instance, gives an empty text.
CanvasElementKind CanvasElementKind::of(Type contentless) {
    CanvasElementKind kind;
    kind.type = contentless;
    return kind;
}

// Fields of other kinds are ignored, and so are kept PNG bytes: equal pixels suffice.
bool CanvasElementKind::operator==(const CanvasElementKind& other) const {
    if (type != other.type) {
        return false;
    }
    switch (type) {
    case Type::image:
        return samePicture(image, other.image);
    case Type::text:
    case Type::emoji:
        return text == other.text;
    case Type::arrow:
    case Type::line:
        return start == other.start && end == other.end;
    case Type::highlight:
    case Type::draw:
        return points == other.points;
    case Type::counter:
        return number == other.number;
    // These kinds carry no content, so the type decides. A new kind with content needs its own
    // case, or its values would all compare equal.
    default:
        return true;
    }
}

QSizeF picturePointSize(const QImage& picture) {
    // A 200 × 100 picture at ratio 2 measures 100 × 50 points; a ratio of zero or less counts as
    // 1.
    const double ratio = picture.devicePixelRatio() > 0 ? picture.devicePixelRatio() : 1.0;
    return QSizeF(picture.width() / ratio, picture.height() / ratio);
}

// The pixel ratio is not compared, so equal pictures can differ in point size.
bool samePicture(const QImage& a, const QImage& b) {
    if (a.cacheKey() == b.cacheKey()) {
        return true;
    }
    if (a.size() != b.size()) {
        return false;
    }
    // The sizes already match, so testing `a` covers both.
    if (a.isNull() || a.width() == 0 || a.height() == 0) {
        return true;
    }
    // One shared format makes pictures of different formats comparable byte by byte, at 8 bits per
    // channel.
    const QImage left = a.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    const QImage right = b.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    // Widening before the multiplication avoids int overflow, and counting pixel bytes leaves row
    // padding out.
    const qsizetype rowBytes = qsizetype(left.width()) * 4;
    for (int y = 0; y < left.height(); ++y) {
        if (std::memcmp(left.constScanLine(y), right.constScanLine(y), size_t(rowBytes)) != 0) {
            return false;
        }
    }
    return true;
}
