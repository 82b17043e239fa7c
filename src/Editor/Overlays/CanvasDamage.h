#pragma once

#include "Document/Element/CanvasElement.h"

#include <QList>
#include <QRectF>
#include <optional>

// Where the canvas's picture changes between two lists of elements, in canvas points, so that the
// view repaints only there. Every area errs on the large side: a pixel left stale is a fault, a
// pixel painted twice only costs time.
namespace CanvasDamage {

// How far past its frame an element may paint, in its own points: shadows (a blur of 1.5 radii
// moved down by part of one), strokes centred on the frame, emoji and arrow reaches.
double paintReach(const CanvasElement& element);

// All that `element` paints, among `elements` (a magnifier also outlines its source on its picture;
// a callout's tail runs to its target).
QRectF paintedArea(const CanvasElement& element, const QList<CanvasElement>& elements);

// The areas where the canvas drawn from `after` differs from the one drawn from `before`: the old
// and new areas of every element added, removed or changed, and of every element drawn from what
// lies around it (redactions, magnifiers, glass) over a changed area. None when the
// whole canvas must be painted again: the stacking order changed, or `wholeOnFirstPicture` (the
// backdrop comes from the first picture) and the first picture changed.
std::optional<QList<QRectF>> changedAreas(const QList<CanvasElement>& before,
                                          const QList<CanvasElement>& after,
                                          bool wholeOnFirstPicture = false);

} // namespace CanvasDamage
