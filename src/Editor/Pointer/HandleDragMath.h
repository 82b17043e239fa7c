#pragma once

#include "Document/Document/EditorTool.h"
#include "Document/Element/CanvasElement.h"
#include "Document/Element/CanvasHandle.h"

#include <QPointF>
#include <QSizeF>
#include <QString>
#include <optional>

// The geometry of handle drags, computed from the element as it was when the drag began.

// The name of the undo step a drag of the handle records.
QString handleUndoName(const CanvasHandle& handle);

// The screen-constant handle tolerance in canvas points at `zoom`.
double handleTolerance(double zoom);
// The element hit tolerance in canvas points at `zoom`.
double elementTolerance(double zoom);

// A canvas translation turned into the unrotated frame of an element turned by `rotation` radians.
QPointF localTranslation(QPointF delta, double rotation);

// The size a resize handle of `kind` gives for a local translation; pictures and emoji keep their
// aspect, and no side shrinks below 14 points.
QSizeF resizedSize(const CanvasElement& original, ResizeHandleKind kind, QPointF localDelta);
// The unit point that stays put while `kind` is dragged: the opposite handle.
QPointF resizeAnchor(ResizeHandleKind kind);

// The wrap width a text-width handle gives for a horizontal local translation.
double draggedTextWidth(const CanvasElement& original, ResizeHandleKind side, double dx);

struct TextScale {
    double fontSize = 0;
    std::optional<double> wrapWidth;
};
// Font size and wrap width from the text-scale handle; none for an element of no size.
std::optional<TextScale> draggedTextScale(const CanvasElement& original, QPointF localDelta);

// `point` turned about `pivot` onto the nearest multiple of 15 degrees, keeping its distance.
QPointF snappedToAngleStep(QPointF pivot, QPointF point);
// The corner a shape drawn from `start` reaches with Shift held: 15-degree steps for arrows and
// lines, a square for every other shape.
QPointF constrainedDrawPoint(EditorTool tool, QPointF start, QPointF current);
// A rotation in degrees rounded to the nearest 15 degrees.
double rotationStep(double degrees);
// A bend rounded to 0.05 and kept within -1...1.
double bendStep(double bend);
