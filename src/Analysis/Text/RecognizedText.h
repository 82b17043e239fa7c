#pragma once

#include <QList>
#include <QRectF>
#include <QString>
#include <optional>

// One line of text read off a picture. Boxes are unit rectangles of the recognised picture: x and
// y from 0 to 1 across its width and height, origin at the top-left corner, y downward.
struct RecognizedText {
    QString string;
    QRectF box;
    // The box of each UTF-16 position of `string`; empty where the engine gave none (the spaces
    // between words). Same length as `string`, or empty when the engine gave no glyph boxes.
    QList<QRectF> characterBoxes;

    // The box of the part of the line that positions [start, start + length) cover; nothing when
    // the range is outside the line or the engine gave no box for any of its characters.
    std::optional<QRectF> boxForRange(qsizetype start, qsizetype length) const;
};

// Whether line a comes before line b when reading: lines whose vertical centres lie within half
// the taller line's height of each other share a row and are read left to right; otherwise the
// upper line comes first.
bool isBeforeInReadingOrder(const RecognizedText& a, const RecognizedText& b);

// The lines in reading order. The predicate is not a strict weak ordering for every arrangement of
// boxes, so this is a stable insertion sort, which is defined for any predicate.
QList<RecognizedText> inReadingOrder(QList<RecognizedText> lines);

// The lines' texts in reading order, one line feed between lines.
QString recognizedPlainText(const QList<RecognizedText>& lines);
