#pragma once

#include <QSizeF>

// The size a picture of `measured` points enters the canvas at: shrunk, never enlarged, into `room`
// (the canvas inside its padding) and to at most 720 points wide, though never below `leastScale`
// of its own size; and at least 120 × 80 points, so that a tiny picture can still be taken hold of.
QSizeF placedPictureSize(QSizeF measured, QSizeF room, double leastScale = 0);
