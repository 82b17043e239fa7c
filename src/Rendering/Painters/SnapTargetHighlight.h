#pragma once

#include "Document/Document/EditingFeedback.h"
#include "Document/Element/CanvasElement.h"

#include <QColor>
#include <QLineF>
#include <QList>
#include <optional>

class QPainter;

// The side that a dragged end or callout tip has snapped to, shown while the drag lasts. An editing
// aid only: never part of a rendered picture.
namespace SnapTargetHighlight {

// The side as a segment in canvas points, turning with its element; nothing without a target or
// when no element has the target's id (the first one with it counts).
std::optional<QLineF> segment(const std::optional<EdgeSnapTarget>& target,
                              const QList<CanvasElement>& elements);

// The desktop's selection colour: the application palette's highlight.
QColor colour();

// Strokes the side 3 screen points wide at the editor's zoom, with round caps; nothing when there is
// no side to show.
void draw(QPainter& painter, const std::optional<EdgeSnapTarget>& target,
          const QList<CanvasElement>& elements, double zoom,
          const QColor& colour = SnapTargetHighlight::colour());

} // namespace SnapTargetHighlight
