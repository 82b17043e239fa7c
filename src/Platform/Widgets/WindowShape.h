#pragma once

class QPainterPath;
class QWidget;

// Cuts a translucent window to the shape it draws where the desktop does not composite (its clear
// parts would show black there); where it does, the window keeps its whole rectangle, so edges
// and shadows stay smooth.
void cutToShapeUnlessComposited(QWidget& window, const QPainterPath& shape);

// Call before the window first shows: see-through where the desktop composites. Elsewhere it stays
// opaque, so the smoothed edge of a shape it is cut to blends with its own colour, not with black.
void seeThroughWhereComposited(QWidget& window);
