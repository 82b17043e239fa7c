/*
 * Stores what a fixed-size button should show and paints all of it by hand. The setters keep the
 * face and the selection and request a repaint; paintEvent combines them with Qt's pressed,
 * enabled and focus states and draws fill, face and focus ring in that order. If more than one
 * face is set, the painter function wins over the text and the text over the symbol. The painted
 * selection and the spoken one are separate, so a caller that wants both sets both.
 */
#include "Inspector/Widgets/PillButton.h"

#include "Inspector/Widgets/StyleSymbol.h"
#include "Platform/Widgets/AccessibleValue.h"

#include <QPainter>
#include <QPainterPath>

PillButton::PillButton(QSize size, QWidget* parent) : QAbstractButton(parent), m_size(size) {
    setFixedSize(size);
    setFocusPolicy(Qt::TabFocus);
    setCursor(Qt::ArrowCursor);
}

void PillButton::setSymbol(const QString& symbol) {
    if (m_symbol != symbol) {
        m_symbol = symbol;
        update();
    }
}

void PillButton::setFaceText(const QString& text, int pixelSize) {
    if (m_faceText != text || m_facePixelSize != pixelSize) {
        m_faceText = text;
        m_facePixelSize = pixelSize;
        update();
    }
}

// Function objects cannot be compared, so this setter repaints on every call.
void PillButton::setFacePainter(FacePainter painter) {
    m_facePainter = std::move(painter);
    update();
}

void PillButton::setSelected(bool selected) {
    if (m_selected != selected) {
        m_selected = selected;
        update();
    }
}

void PillButton::describe(const QString& identifier, const QString& help, const QString& label) {
    setObjectName(identifier);
    setToolTip(help);
    setAccessibleNameQuietly(*this, label.isEmpty() ? help : label);
}

void PillButton::setSpokenChoice(bool chosen) {
    setAccessibleChosen(*this, chosen);
    setAccessibleValue(*this, chosen ? QStringLiteral("Selected") : QString());
}

void PillButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect());
    QColor fill = palette().color(QPalette::WindowText);
    // Unselected and at rest the alpha is 0, and the fill step below is skipped.
    fill.setAlphaF(isDown() ? 0.12f : 0.0f);
    if (m_selected) {
        fill = palette().color(QPalette::Highlight);
        fill.setAlphaF(isDown() ? 0.8f : 1.0f);
    }
    if (fill.alpha() > 0) {
        QPainterPath pill;
        pill.addRoundedRect(box, 7, 7);
        painter.fillPath(pill, fill);
    }
    QColor foreground = m_selected ? QColor(Qt::white) : palette().color(QPalette::WindowText);
    if (!m_selected) {
        foreground.setAlphaF(0.8f);
    }
    // Comes last so that a disabled button is dimmed whether or not it is selected.
    if (!isEnabled()) {
        foreground.setAlphaF(0.3f);
    }
    if (m_facePainter) {
        m_facePainter(painter, box, foreground);
    } else if (!m_faceText.isEmpty()) {
        QFont font = painter.font();
        font.setPixelSize(m_facePixelSize);
        painter.setFont(font);
        painter.setPen(foreground);
        painter.drawText(box, Qt::AlignCenter, m_faceText);
    } else if (!m_symbol.isEmpty()) {
        // The symbol at 11 points in the 23 × 22 face.
        paintStyleSymbol(painter, m_symbol, QRectF(box.center() - QPointF(6, 6), QSizeF(12, 12)), foreground);
    }
    // The 1.5 wide pen straddles its path, so an inset of half that, 0.75, keeps the ring inside
    // the widget.
    if (hasFocus()) {
        QColor ring = palette().color(QPalette::Highlight);
        ring.setAlphaF(0.6f);
        painter.setPen(QPen(ring, 1.5));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(box.adjusted(0.75, 0.75, -0.75, -0.75), 7, 7);
    }
}
