#pragma once

#include <QBrush>
#include <QImage>
#include <QPainterPath>
#include <QTransform>

// Fills `path` (antialiased, its own fill rule) into `picture` through `toPixels`, a band of rows at
// a time. Qt's rasterizer keeps the cells of one whole fill in a fixed pool and, when a long
// self-crossing outline (a scribbled stroke of thousands of points) overflows it, starts over in
// ever thinner bands, each walking the whole outline again: the time grows with the square of the
// stroke's length. A band of our own is a small picture, so each pass stays within the pool and
// the work stays proportional to the outline. The result is the same fill, pixel for pixel.
void fillPathInBands(QImage& picture, const QTransform& toPixels, const QPainterPath& path,
                     const QBrush& brush);
