#pragma once

#include "Document/Document/EditingFeedback.h"
#include "Document/Element/CanvasElement.h"
#include "Editor/Pointer/CanvasInteraction.h"

#include <QColor>
#include <QList>
#include <QSizeF>

class CanvasDocument;
class DrawingStroke;
class QPainter;

// The editing aids the canvas view draws over the canvas, in canvas points: live previews of what
// is being drawn, snap guides, the marquee and the magnifier source handle. None of them is ever
// part of an exported picture.
namespace CanvasOverlays {

// The rectangle a drag spans, from its smaller corner.
QRectF spannedRect(QPointF a, QPointF b);

// A blur or magnifier region as a dashed placeholder; any other shape as the element it will add.
void paintDrawingPreview(QPainter& painter, const CanvasDocument& document,
                         const CanvasInteraction::Drawing& drawing);
// The highlight bar as it will be added.
void paintHighlightPreview(QPainter& painter, const CanvasDocument& document,
                           const CanvasInteraction::Freehand& freehand);
// One screen point wide, across the whole canvas.
void paintGuides(QPainter& painter, const QList<CanvasGuide>& guides, QSizeF canvas, double zoom);
QRectF guideRect(const CanvasGuide& guide, QSizeF canvas, double zoom);
void paintMarquee(QPainter& painter, const CanvasInteraction::Marquee& marquee, double zoom,
                  const QColor& accent);
// A lens glyph on a white disc, 18 screen points, centred on the source point.
void paintMagnifierSourceHandle(QPainter& painter, QPointF source, double zoom, const QColor& accent);
// The disc's diameter in canvas points: the glyph and 3 screen points around it.
double magnifierSourceHandleDiameter(double zoom);
// The freehand stroke under way, in the ink read at its press.
void paintStroke(QPainter& painter, const DrawingStroke& stroke);

// What each of the above covers, in canvas points, with room for strokes and shadows.
QRectF drawingPreviewArea(const CanvasDocument& document, const CanvasInteraction::Drawing& drawing);
QRectF magnifierSourceHandleArea(QPointF source, double zoom);
QRectF strokeArea(const DrawingStroke& stroke);

} // namespace CanvasOverlays
