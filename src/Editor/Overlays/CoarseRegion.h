#pragma once

#include <QList>
#include <QRect>
#include <QRegion>

// The pixels of a list of rectangles as a region, cheap however many there are: a few rectangles
// give their exact union; many (the handles of thousands of selected elements, the old and new
// places of a large moved selection) give the cells of a coarse grid that they touch, joined into
// runs per row. Adding rectangles to a QRegion one by one costs time that grows with the square of
// their number; this grows with the area covered. The region always holds every rectangle's
// pixels, and a little more when coarse: repainting a pixel twice only costs time.
namespace CoarseRegion {

// Up to this many rectangles are joined exactly.
constexpr qsizetype exactLimit = 48;
// The side of a grid cell, in pixels.
constexpr int cellSide = 32;

QRegion of(const QList<QRect>& rects);

} // namespace CoarseRegion
