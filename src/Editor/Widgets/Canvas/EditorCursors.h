#pragma once

#include "Editor/Pointer/CanvasHover.h"

#include <QCursor>
#include <QPainterPath>
#include <QRectF>

// The editor's mouse cursors: system shapes, and two painted here, the rotate arrow and the
// highlighter bar.
namespace EditorCursors {

// A circular arrow about the centre of `rect`: an arc from `startDegrees` sweeping `sweepDegrees`
// counter-clockwise (angles grow from +x towards +y in a y-up picture) and its arrowhead.
QPainterPath rotateGlyphPath(const QRectF& rect, double startDegrees, double sweepDegrees);

// Made once; 24 x 24 points with the hot spot in the middle.
const QCursor& rotateCursor();
// A yellow bar `height` points tall on screen, hot spot at its centre; the last one made is kept.
const QCursor& highlighterCursor(double height);

QCursor cursorFor(const EditorCursor& cursor);

} // namespace EditorCursors
