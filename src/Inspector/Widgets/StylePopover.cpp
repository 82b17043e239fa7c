#include "Inspector/Widgets/StylePopover.h"

#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {

// Room above the panel for the arrow that points at the button.
constexpr int arrowHeight = 7;

} // namespace

StylePopover::StylePopover(QWidget* anchor, int width) : AnchoredPopup(anchor, anchor) {
    setFixedWidth(width);
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(14, 14 + arrowHeight, 14, 14);
    m_layout->setSpacing(11);
    m_layout->setSizeConstraint(QLayout::SetFixedSize);
}

void StylePopover::open() {
    aboutToOpen();
    adjustSize();
    if (anchor()) {
        move(centredBelowAnchor(size(), 2));
    }
    setMask(QRegion(outline().toFillPolygon().toPolygon()));
    show();
    activateWindow();
}

void StylePopover::hideEvent(QHideEvent* event) {
    QFrame::hideEvent(event);
    Q_EMIT closed();
}

QPainterPath StylePopover::outline() const {
    const QRectF panel = QRectF(rect()).adjusted(0.5, arrowHeight + 0.5, -0.5, -0.5);
    QPainterPath path;
    path.addRoundedRect(panel, 10, 10);
    // The arrow points at the middle of the button.
    double tip = width() / 2.0;
    if (anchor()) {
        tip = std::clamp(double(mapFromGlobal(anchorOnScreen().center()).x()), 18.0, width() - 18.0);
    }
    QPainterPath arrow;
    arrow.moveTo(tip - arrowHeight - 2, panel.top() + 1);
    arrow.lineTo(tip, 0.5);
    arrow.lineTo(tip + arrowHeight + 2, panel.top() + 1);
    arrow.closeSubpath();
    return path.united(arrow);
}

void StylePopover::resizeEvent(QResizeEvent* event) {
    QFrame::resizeEvent(event);
    // Cut to its outline: a pop-up window has no see-through corners without a compositor.
    setMask(QRegion(outline().toFillPolygon().toPolygon()));
}

void StylePopover::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPainterPath path = outline();
    painter.fillPath(path, palette().color(QPalette::Window));
    QColor rim = palette().color(QPalette::WindowText);
    rim.setAlphaF(0.18f);
    painter.setPen(QPen(rim, 1));
    painter.drawPath(path);
}
