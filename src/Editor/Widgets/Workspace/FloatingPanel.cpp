/*
 * Draws the shared look of a floating panel in three layers, shadow, translucent fill and thin
 * rim, leaving the painter's state as it was.
 */
#include "Editor/Widgets/Workspace/FloatingPanel.h"

#include <QPainter>
#include <QPalette>

void paintFloatingPanel(QPainter& painter, const QRectF& rect, double radius, const QPalette& palette,
                        double shadowOpacity) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // A few widening rounded rectangles make a soft shadow without a blur pass.
    constexpr int rings = 6;
    // From 9 points out to 1.5, the overlapping rings add up towards the plate; at opacity 0.18
    // each has alpha int(45.9 / 6) = 7.
    for (int i = rings; i >= 1; --i) {
        const double grow = i * 1.5;
        painter.setBrush(QColor(0, 0, 0, int(255 * shadowOpacity / rings)));
        painter.drawRoundedRect(rect.adjusted(-grow, -grow + 4, grow, grow + 4), radius + grow,
                                radius + grow);
    }
    QColor fill = palette.color(QPalette::Window);
    fill.setAlphaF(0.92f);
    painter.setBrush(fill);
    painter.drawRoundedRect(rect, radius, radius);
    QColor rim = palette.color(QPalette::WindowText);
    rim.setAlphaF(0.08f);
    painter.setPen(QPen(rim, 0.5));
    painter.setBrush(Qt::NoBrush);
    // Half the 0.5 pen's width inwards, so the stroke stays inside `rect`.
    painter.drawRoundedRect(rect.adjusted(0.25, 0.25, -0.25, -0.25), radius, radius);
    painter.restore();
}
