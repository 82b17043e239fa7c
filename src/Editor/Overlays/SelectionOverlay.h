#pragma once

#include "Document/Element/CanvasElement.h"
#include "Document/Element/CanvasHandle.h"
#include "Document/Element/PickedElements.h"

#include <QColor>
#include <QList>
#include <optional>

class QPainter;

// The outlines of the selected elements, the handles of a single one and lock badges, drawn in
// canvas points over the canvas. Its sizes are screen sizes: they keep their look from 20 % zoom up.
namespace SelectionOverlay {

struct Input {
    PickedElements elements;
    // The element whose handles are drawn.
    std::optional<CanvasElement> single;
    double zoom = 1;
    // The handle under the pointer, drawn larger.
    std::optional<CanvasHandle> hovered;
    QColor accent;
    // Draws the outlines and lock badges of the elements; without, only the single one's handles.
    bool outlines = true;
};

// Canvas points per screen point: 1 / max(zoom, 0.2).
double screenUnit(double zoom);
// The diameter of a corner or width handle, larger while hovered.
double frameHandleDiameter(double zoom, bool hovered);
// Where the handles of the element sit, in drawing order (frame corners, text width handles and
// scale handle, arrow curve and ends, the callout tail).
QList<std::pair<CanvasHandle, QPointF>> handlePoints(const CanvasElement& element);

void paint(QPainter& painter, const Input& input);
// All the overlay may draw for one selected element, handles, badge and shadows included, in
// canvas points.
QRectF paintedArea(const CanvasElement& element, double zoom);

} // namespace SelectionOverlay
