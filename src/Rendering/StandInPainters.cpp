/*
 * Draws plain versions of glass, text notes and callout leaders, ignoring the backdrop, glass
 * style and shadow arguments. The functions restore the painter's state before they return.
 */
#include "Rendering/StandInPainters.h"

#include "Document/TextMetrics.h"
#include "Rendering/CalloutGeometry.h"
#include "Rendering/ContinuousCorners.h"

#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace StandIn {

void paintLiquidGlass(QPainter& painter, QSizeF, const std::function<void(QPainter&)>& silhouette,
                      const QImage&, const LiquidGlassStyle&) {
    painter.save();
    // Multiplied into the present opacity so that an outer fade still counts: 0.5 becomes 0.3.
    painter.setOpacity(painter.opacity() * 0.6);
    silhouette(painter);
    painter.restore();
}

void paintTextNote(QPainter& painter, const CanvasElement& note, const QImage&) {
    // The box starts at 0, 0, so the caller must already have moved the painter to the note's
    // top-left. The callout tail instead uses the note's position and target as they stand.
    const QRectF box(QPointF(0, 0), note.size);
    painter.save();
    if (note.textHasBackdrop) {
        painter.fillPath(continuousRoundedRect(box, 0.32 * note.fontSize), QColor::fromRgbF(0, 0, 0, 0.72f));
    }
    painter.setFont(textFont(note.textStyle, note.fontSize, note.textTraits));
    painter.setPen(note.color);
    painter.drawText(box, Qt::AlignCenter, note.kind.text);
    painter.restore();
}

void paintCalloutTail(QPainter& painter, const CanvasElement& note, bool) {
    if (!note.calloutTarget) {
        return;
    }
    const CalloutNoteBox box{note.position, note.size, note.rotation, note.fontSize};
    const std::optional<QPointF> anchor = calloutAnchor(box, *note.calloutTarget);
    // Without an anchor on the note there is no start for the leader, so nothing is drawn.
    if (!anchor) {
        return;
    }
    painter.save();
    painter.setPen(QPen(note.color, calloutLeaderWidth(note.fontSize), Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(*anchor, *note.calloutTarget);
    painter.restore();
}

} // namespace StandIn
