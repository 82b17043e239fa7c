#pragma once

#include <QImage>
#include <QList>
#include <QPointF>
#include <QSizeF>
#include <QString>
#include <optional>

// What an element is, with its content. End points and stroke points are unit points of the
// element's unrotated frame, so moving, resizing and turning an element never rewrites them.
// A picture is shared, never copied, when an element is copied.
struct CanvasElementKind {
    enum class Type {
        image,
        text,
        emoji,
        arrow,
        line,
        highlight,
        draw,
        counter,
        rectangle,
        ellipse,
        blur,
        magnifier
    };

    Type type = Type::rectangle;
    QImage image; // image
    // The PNG bytes `image` was read from, written again as they are while they still describe
    // it, so a picture nothing changed keeps its bytes and saving twice gives the same file.
    // Empty for a picture that came from no PNG.
    QByteArray imagePng;
    qint64 imagePngKey = 0;        // image.cacheKey() when it was read: other pixels have another key
    double imagePngRatio = 1;      // and its device pixel ratio, which the PNG's resolution stores
    qint64 imagePngStoredSize = 0; // the length of imagePng's text in a canvas file
    QString text;                  // text, emoji
    QPointF start, end;            // arrow, line
    QList<QPointF> points;         // highlight, draw
    int number = 0;                // counter

    static CanvasElementKind ofImage(const QImage& picture);
    // A picture decoded from `png`, whose bytes are kept to be written again.
    static CanvasElementKind ofImage(const QImage& picture, const QByteArray& png);
    static CanvasElementKind ofText(const QString& text);
    static CanvasElementKind ofEmoji(const QString& emoji);
    static CanvasElementKind ofArrow(QPointF start, QPointF end);
    static CanvasElementKind ofLine(QPointF start, QPointF end);
    static CanvasElementKind ofHighlight(const QList<QPointF>& points);
    static CanvasElementKind ofDraw(const QList<QPointF>& points);
    static CanvasElementKind ofCounter(int number);
    static CanvasElementKind of(Type contentless);

    bool is(Type t) const { return type == t; }
    bool hasEnds() const { return type == Type::arrow || type == Type::line; }
    bool hasStroke() const { return type == Type::highlight || type == Type::draw; }
    // The kinds drawn in a surface material (solid or liquid glass).
    bool takesMaterial() const {
        return type == Type::text || type == Type::arrow || type == Type::line || type == Type::counter ||
               type == Type::rectangle || type == Type::ellipse;
    }

    // The kept PNG bytes while the picture is still the one read from them; nothing otherwise.
    std::optional<QByteArray> unchangedImagePng() const;

    // Same case with equal content. Pictures are equal when they are the same picture or hold
    // the same pixels at the same pixel size.
    bool operator==(const CanvasElementKind& other) const;
};

// The size of a picture in points: its pixels divided by its device pixel ratio.
QSizeF picturePointSize(const QImage& picture);
// Pixel-for-pixel comparison of two pictures (identity first).
bool samePicture(const QImage& a, const QImage& b);
