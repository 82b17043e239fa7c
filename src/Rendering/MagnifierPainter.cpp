/*
 * Strokes the outline of a magnifier's lens, an ellipse for the circle shape and a rounded
 * rectangle for others, in the element's own colour, line width and opacity.
 */
#include "Rendering/MagnifierPainter.h"

#include "Rendering/ContinuousCorners.h"

void paintMagnifier(QPainter& painter, const CanvasElement& magnifier, const CanvasElement* host,
                    const QList<CanvasElement>& elements, const CanvasSettings& settings, bool showShadow) {
    Q_UNUSED(host);
    Q_UNUSED(elements);
    Q_UNUSED(settings);
    Q_UNUSED(showShadow);
    // The element's position is its centre, so half the size is taken off to get the top left
    // corner.
    const QRectF lens(magnifier.position - QPointF(magnifier.size.width() / 2, magnifier.size.height() / 2),
                      magnifier.size);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Multiplied into the painter's opacity, so a fade set by the caller still applies: 0.5 under
    // 0.5 draws at 0.25. The save and restore pair keeps this from leaking to the next element.
    painter.setOpacity(painter.opacity() * magnifier.opacity);
    painter.setPen(QPen(magnifier.color, magnifier.lineWidth));
    painter.setBrush(Qt::NoBrush);
    const QRectF inset = insetForStroke(lens, magnifier.lineWidth);
    if (magnifier.magnifierShape == MagnifierShape::circle)
        painter.drawEllipse(inset);
    else
        painter.drawRoundedRect(inset, magnifier.cornerRadius, magnifier.cornerRadius);
    painter.restore();
}
