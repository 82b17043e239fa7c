#pragma once

#include <QImage>
#include <QList>
#include <QPoint>
#include <QRectF>
#include <QString>

// One line as the engine read it: each character with its box (empty for a space) and how sure the
// engine is of it.
struct ReadGlyphs {
    QString text;
    QList<QRectF> boxes;
    QList<float> confidence;
};

// Mends what the engine makes of the room between glyphs, judged by the line's own pixels
// (`darkOnLight`, its top-left at `origin` of the boxes' space): a space where the glyphs stand as
// close as letters of one word is dropped, an underscore read as a space or not at all is put back,
// and of two characters read for one glyph the surer stays. In a line of equal advances (a terminal,
// code) the glyphs' grid decides; elsewhere the height of the line's capitals and digits does.
void mendGlyphGaps(ReadGlyphs& line, const QImage& darkOnLight, QPoint origin);
