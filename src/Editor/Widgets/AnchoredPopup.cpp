/*
 * Places a pop-up against its anchor and keeps the click that closes it from opening it again. The
 * two halves of that share the WA_NoMouseReplay attribute: a press on the anchor sets it, and
 * aboutToOpen clears it, so a subclass has to call aboutToOpen at each opening.
 */
#include "Editor/Widgets/AnchoredPopup.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <algorithm>

AnchoredPopup::AnchoredPopup(QWidget* parent, QWidget* anchor)
    : QFrame(parent, Qt::Popup), m_anchor(anchor) {}

QRect AnchoredPopup::anchorOnScreen() const {
    return m_anchor ? QRect(m_anchor->mapToGlobal(QPoint(0, 0)), m_anchor->size()) : QRect();
}

QRect AnchoredPopup::anchorScreenArea() const {
    const QScreen* screen = m_anchor ? m_anchor->screen() : nullptr;
    return screen ? screen->availableGeometry() : QRect(0, 0, 1 << 15, 1 << 15);
}

QPoint AnchoredPopup::centredBelowAnchor(QSize size, int gap) const {
    const QRect button = anchorOnScreen();
    const QRect available = anchorScreenArea();
    const int left = button.center().x() - size.width() / 2;
    // On a screen spanning 0 to 999, a 300 wide pop-up centred at 950 would start at 800 and is
    // moved to 699. The inner max keeps the bounds in order for std::clamp when the pop-up is
    // wider than the screen.
    return {std::clamp(left, available.left(), std::max(available.left(), available.right() - size.width())),
            button.bottom() + gap};
}

void AnchoredPopup::aboutToOpen() {
    setAttribute(Qt::WA_NoMouseReplay, false);
}

void AnchoredPopup::mousePressEvent(QMouseEvent* event) {
    // The press that closes the pop-up goes on to the widget under it; on the anchor it would
    // open the pop-up at once again.
    if (!rect().contains(event->position().toPoint()) &&
        anchorOnScreen().contains(event->globalPosition().toPoint())) {
        setAttribute(Qt::WA_NoMouseReplay);
    }
    QFrame::mousePressEvent(event);
}

void AnchoredPopup::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Window));
    QColor rim = palette().color(QPalette::WindowText);
    rim.setAlphaF(0.2f);
    painter.setPen(rim);
    // The outline reaches one pixel beyond the rectangle's width and height, hence the shrink.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}
