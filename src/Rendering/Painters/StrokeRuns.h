#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QPainterPath>
#include <QPen>
#include <QRectF>
#include <QTransform>

// A long stroke's outline made and filled in runs of consecutive segments. Qt's rasterizer keeps
// the cells of one fill in a fixed pool; the outline of a scribble of thousands of self-crossing
// segments overflows it and is then walked again in ever thinner strips, so one fill takes time
// that grows with the square of the stroke's length. A run's centre line is at most about a
// thousand device pixels long, so each fill stays small and the whole stroke costs time in
// proportion to its length. A short stroke is one run: the same fill as of the whole outline.
struct StrokeRuns {
    QList<QPainterPath> outlines;
    QRectF bounds; // of every outline, in the line's coordinates
};

// The runs of `line` stroked with `pen` (round or flat caps) at `pixelScale` device pixels per
// unit. Where the line is cut, a flat-capped run reaches one device pixel into the next along the
// line's direction, so the cut leaves no seam; round caps overlap the next run by themselves.
StrokeRuns strokeRuns(const QPainterPath& line, const QPen& pen, double pixelScale);

// Fills the runs into `picture` (transparent at first: the stroke's own layer) through `toPixels`
// in `color`. Overlapping runs lay their ink once: they are filled opaque and the colour's alpha
// is applied to the whole picture afterwards.
void fillStrokeRuns(QImage& picture, const QTransform& toPixels, const StrokeRuns& runs, const QColor& color);
