/*
 * Paints a redaction as one flat rounded rectangle in the item's own turned coordinates, without
 * sampling the picture beneath; the element list and index serve only as a range check.
 */
#include "Rendering/RedactionPainter.h"

#include "Rendering/ContinuousCorners.h"

#include <algorithm>
#include <cmath>

void paintRedaction(QPainter& painter, const CanvasElement& item, const QList<CanvasElement>& elements,
                    int index, const CanvasSettings& settings, double zoom) {
    Q_UNUSED(settings);
    if (index < 0 || index >= elements.size() || item.isHidden)
        return;
    const double w = item.size.width();
    const double h = item.size.height();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Scaling comes first so that position and size stay in unzoomed units: x = 10 at zoom 2 lands
    // 20 units along. The position is the item's centre, as the rectangle runs from -w/2 to w/2.
    painter.scale(zoom, zoom);
    painter.translate(item.position);
    painter.rotate(qRadiansToDegrees(item.rotation));
    painter.setOpacity(painter.opacity() * std::clamp(item.opacity, 0.0, 1.0));
    // Until the picture beneath can be drawn, every mode hides it completely.
    const QColor fill = item.redaction == RedactionMode::block ? item.color : QColor(Qt::black);
    painter.fillPath(
        continuousRoundedRect(QRectF(-w / 2, -h / 2, w, h), limitedCornerRadius(item.cornerRadius, w, h)),
        fill);
    painter.restore();
}
