#pragma once

#include "Document/Element/CanvasElement.h"

#include <QImage>
#include <QRectF>

class QPainter;

// A text note's content in the note's own box: origin at the top-left of its unrotated frame,
// size note.size. The caller places, rotates and fades it (the note is composited as one piece,
// so the caller's opacity fades it whole). Glyphs in the note's colour, outlined by a contrasting
// rim in the sticker style, on a dark rounded plate when the note has a backdrop (a bubble callout
// draws that plate itself), or as liquid glass over `backdrop`; a note without a plate casts a
// soft shadow.
void paintTextNote(QPainter& painter, const CanvasElement& note, const QImage& backdrop);

// Where a note's parts sit in its box.
struct TextNoteLayoutBoxes {
    QRectF text;   // the laid-out lines, centred in the box
    QRectF padded; // the lines with the insets on every side: the plate
};
TextNoteLayoutBoxes textNoteBoxes(const CanvasElement& note);
