/*
 * Paints a titled switch whose state lives in a supplied source, not in the button's own checked
 * flag. A click passes the opposite of the source's current state to its setter, and the picture
 * follows once refresh has copied the source into m_spec, from which painting and the size hint
 * work.
 */
#include "Inspector/Widgets/StyleSwitch.h"

#include "Platform/Widgets/AccessibleValue.h"

#include <QPainter>
#include <QPainterPath>

StyleSwitch::StyleSwitch(Spec spec, QWidget* parent) : QAbstractButton(parent), m_source(std::move(spec)) {
    QFont font = this->font();
    font.setPixelSize(11);
    font.setWeight(QFont::Medium);
    setFont(font);
    setFocusPolicy(Qt::TabFocus);
    connect(this, &QAbstractButton::clicked, this, [this] {
        // Read anew in case m_spec lags behind; the local copy also outlives a refresh that
        // happens while the setter runs.
        const StyleSwitchSpec spec = m_source();
        spec.set(!spec.on);
    });
    refresh();
}

void StyleSwitch::refresh() {
    m_spec = m_source();
    setObjectName(m_spec.identifier);
    setAccessibleNameQuietly(*this, m_spec.title);
    setAccessibleDescriptionQuietly(*this, m_spec.on ? QStringLiteral("On") : QStringLiteral("Off"));
    setText(m_spec.title);
    setEnabled(m_spec.enabled);
    update();
}

QSize StyleSwitch::sizeHint() const {
    // The extra 40 pixels hold the 28-pixel track and a gap of 12.
    return QSize(fontMetrics().horizontalAdvance(m_spec.title) + 40, 20);
}

void StyleSwitch::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor text = palette().color(QPalette::WindowText);
    if (!isEnabled()) {
        text.setAlphaF(0.4f);
    }
    painter.setPen(text);
    painter.drawText(QRectF(rect()).adjusted(0, 0, -34, 0), Qt::AlignVCenter | Qt::AlignLeft, m_spec.title);
    const QRectF track(width() - 28, height() / 2.0 - 8, 28, 16);
    QColor fill = m_spec.on ? palette().color(QPalette::Highlight) : palette().color(QPalette::WindowText);
    fill.setAlphaF(m_spec.on ? 1.0f : 0.18f);
    if (!isEnabled()) {
        // Scales the opacity chosen above, so on and off still differ when disabled: 0.45 against
        // about 0.08.
        fill.setAlphaF(fill.alphaF() * 0.45f);
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(track, 8, 8);
    // The 12-pixel knob stays 2 pixels clear of the track's end, hence 14 from the right.
    const double knobX = m_spec.on ? track.right() - 14 : track.left() + 2;
    painter.setBrush(Qt::white);
    painter.drawEllipse(QRectF(knobX, track.top() + 2, 12, 12));
    if (hasFocus()) {
        painter.setPen(QPen(palette().color(QPalette::Highlight), 1.2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(track.adjusted(-1.5, -1.5, 1.5, 1.5), 9, 9);
    }
}
