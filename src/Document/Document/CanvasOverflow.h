#pragma once

#include <QRectF>
#include <QSizeF>

// Whether `bounds` (canvas points) sticks out of a canvas of `canvas` on a side that may still
// grow: an axis already at the largest canvas side never counts.
bool sticksOutOfCanvas(const QRectF& bounds, QSizeF canvas);
