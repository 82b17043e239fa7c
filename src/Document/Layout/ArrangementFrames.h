#pragma once

#include "Document/Layout/CanvasArrangement.h"

#include <QList>
#include <QRectF>
#include <QSizeF>

// The columns a layout uses for n pictures.
int imageLayoutColumns(ImageLayout layout, int count);

// The arrangement a trim leaves behind: no targets, no canvas size, trimming on.
CanvasArrangement fittedArrangement();

// The frames of `sizes` laid out in `area`: each picture scaled on its own into its cell, rows
// centred horizontally, the block centred vertically. Pure.
QList<QRectF> layoutFrames(const QList<QSizeF>& sizes, ImageLayout layout, const QRectF& area, double gap);
