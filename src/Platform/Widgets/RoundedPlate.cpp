/*
 * Paints a rounded rectangle behind other widgets, choosing its brush anew at each paint.
 */
#include "Platform/Widgets/RoundedPlate.h"

#include "Platform/Widgets/TextTint.h"

#include <QPainter>

RoundedPlate::RoundedPlate(double radius, double textOpacity, QWidget* parent)
    : QWidget(parent), m_radius(radius), m_textOpacity(textOpacity) {}

RoundedPlate::RoundedPlate(double radius, QColor fill, QWidget* parent)
    : QWidget(parent), m_radius(radius), m_fill(fill) {}

void RoundedPlate::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // An invalid `fill` leaves the opacity at its default 0, so the tint drawn instead is fully
    // clear.
    painter.setBrush(m_fill.isValid() ? m_fill : textTint(palette(), m_textOpacity));
    painter.drawRoundedRect(QRectF(rect()), m_radius, m_radius);
}
