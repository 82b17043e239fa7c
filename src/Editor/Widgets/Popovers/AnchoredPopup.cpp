/*
 * Places a pop-up window by its anchor widget and gives it either a plain frame or a rounded
 * outline with an arrow. placeAtAnchor picks the side and records it in m_arrowBelowPanel, which
 * decides the contents margins, the arrow's tip and the outline. The same outline serves both the
 * window's cut shape and the painting, so the two match. Moves and resizes recompute it, because
 * the tip depends on the anchor's position relative to the window. A subclass sizes the pop-up
 * before placing it and calls aboutToOpen on each opening.
 */
#include "Editor/Widgets/Popovers/AnchoredPopup.h"

#include "Platform/Widgets/WindowShape.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <algorithm>

namespace {

// With an arrow length of 7, the half base below is 9 and the corner clearance 10 + 9 - 1 = 18.
constexpr double arrowedPanelRadius = 10;
// Half the arrow's base along the panel's edge.
constexpr double arrowHalfBase = AnchoredPopup::arrowLength + 2;
// The arrow keeps clear of the panel's rounded corners.
constexpr double arrowCornerClearance = arrowedPanelRadius + arrowHalfBase - 1;

} // namespace

AnchoredPopup::AnchoredPopup(QWidget* parent, QWidget* anchor)
    : QFrame(parent, Qt::Popup), m_anchor(anchor) {}

QRect AnchoredPopup::anchorOnScreen() const {
    // The anchor is held by a QPointer, so a destroyed button reads as null here and gives an
    // empty rectangle.
    return m_anchor ? QRect(m_anchor->mapToGlobal(QPoint(0, 0)), m_anchor->size()) : QRect();
}

QRect AnchoredPopup::anchorScreenArea() const {
    const QScreen* screen = m_anchor ? m_anchor->screen() : nullptr;
    // Without a screen, a 32768-point square stands in, so the clamping elsewhere needs no special
    // case.
    return screen ? screen->availableGeometry() : QRect(0, 0, 1 << 15, 1 << 15);
}

QPoint AnchoredPopup::centredBelowAnchor(QSize size, int gap) const {
    const QRect button = anchorOnScreen();
    const QRect available = anchorScreenArea();
    const int left = button.center().x() - size.width() / 2;
    // std::clamp needs its upper bound to be no less than the lower. The inner max ensures that
    // for a pop-up wider than the screen, which then starts at the left edge.
    return {std::clamp(left, available.left(), std::max(available.left(), available.right() - size.width())),
            button.bottom() + gap};
}

void AnchoredPopup::placeAtAnchor(int gap) {
    if (!m_anchor) {
        return;
    }
    QPoint topLeft = centredBelowAnchor(size(), gap);
    const QRect available = anchorScreenArea();
    // For example, an anchor from 900 to 923, a gap of 4 and a height of 300 end at 1227. On a
    // screen whose bottom is 1079 that is too low, so the top becomes 900 - 4 - 300 = 596.
    const bool above = topLeft.y() + height() > available.bottom();
    if (above) {
        topLeft.setY(anchorOnScreen().top() - gap - height());
    }
    // If it fits neither below nor above, the top edge wins and the pop-up may cover its anchor.
    topLeft.setY(std::max(topLeft.y(), available.top()));
    setArrowBelowPanel(above);
    move(topLeft);
}

void AnchoredPopup::setArrowed(bool arrowed) {
    m_arrowed = arrowed;
    if (arrowed) {
        seeThroughWhereComposited(*this);
    }
    keepArrowRoom();
    reshape();
}

void AnchoredPopup::setArrowBelowPanel(bool below) {
    if (below != m_arrowBelowPanel) {
        m_arrowBelowPanel = below;
        keepArrowRoom();
        reshape();
    }
}

// The room changes sides but not size, so flipping the arrow leaves the total height needed
// unchanged.
void AnchoredPopup::keepArrowRoom() {
    const int room = m_arrowed ? arrowLength : 0;
    setContentsMargins(0, m_arrowBelowPanel ? 0 : room, 0, m_arrowBelowPanel ? room : 0);
}

QPointF AnchoredPopup::arrowTip() const {
    double x = width() / 2.0;
    if (m_anchor) {
        // A pop-up is a top-level window, so its geometry is in screen coordinates and the
        // difference is an x inside it.
        x = anchorOnScreen().center().x() - geometry().left();
    }
    // In a panel 200 wide the tip stays between 18 and 182. Below 36 wide the bounds would cross,
    // so the max pins it at 18.
    x = std::clamp(x, arrowCornerClearance, std::max(arrowCornerClearance, width() - arrowCornerClearance));
    return {x, m_arrowBelowPanel ? height() - 0.5 : 0.5};
}

QPainterPath AnchoredPopup::outline() const {
    QPainterPath path;
    if (!m_arrowed) {
        path.addRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
        return path;
    }
    // The half-point insets centre a one-point rim on whole pixels. With the arrow on top the
    // panel starts at 7.5, leaving the strip above for the arrow.
    const QRectF panel = QRectF(rect()).adjusted(0.5, m_arrowBelowPanel ? 0.5 : arrowLength + 0.5, -0.5,
                                                 m_arrowBelowPanel ? -arrowLength - 0.5 : -0.5);
    path.addRoundedRect(panel, arrowedPanelRadius, arrowedPanelRadius);
    const QPointF tip = arrowTip();
    // The base reaches a point into the panel, so the two shapes join without a seam.
    const double base = m_arrowBelowPanel ? panel.bottom() - 1 : panel.top() + 1;
    QPainterPath arrow;
    arrow.moveTo(tip.x() - arrowHalfBase, base);
    arrow.lineTo(tip);
    arrow.lineTo(tip.x() + arrowHalfBase, base);
    arrow.closeSubpath();
    // United into one path, so the translucent rim is not drawn across the arrow's base.
    return path.united(arrow);
}

// Does nothing for a plain pop-up, which keeps its rectangular window.
void AnchoredPopup::reshape() {
    if (m_arrowed) {
        cutToShapeUnlessComposited(*this, outline());
        update();
    }
}

void AnchoredPopup::aboutToOpen() {
    // Undoes the mark mousePressEvent may have left when the pop-up last closed on its own button.
    setAttribute(Qt::WA_NoMouseReplay, false);
}

void AnchoredPopup::mousePressEvent(QMouseEvent* event) {
    // The press that closes the pop-up goes on to the widget under it; on the anchor it would
    // open the pop-up at once again.
    if (!rect().contains(event->position().toPoint()) &&
        anchorOnScreen().contains(event->globalPosition().toPoint())) {
        // Has to be set before the base handler runs, since that is what closes the pop-up on an
        // outside press.
        setAttribute(Qt::WA_NoMouseReplay);
    }
    QFrame::mousePressEvent(event);
}

void AnchoredPopup::resizeEvent(QResizeEvent* event) {
    QFrame::resizeEvent(event);
    reshape();
}

void AnchoredPopup::moveEvent(QMoveEvent* event) {
    QFrame::moveEvent(event);
    // The arrow follows the button across the panel.
    reshape();
}

void AnchoredPopup::changeEvent(QEvent* event) {
    // A new style sets the frame's margins afresh.
    QFrame::changeEvent(event);
    if (event->type() == QEvent::StyleChange) {
        keepArrowRoom();
    }
}

void AnchoredPopup::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QColor rim = palette().color(QPalette::WindowText);
    if (!m_arrowed) {
        painter.fillRect(rect(), palette().color(QPalette::Window));
        rim.setAlphaF(0.2f);
        painter.setPen(rim);
        // drawRect with a one-point pen reaches one past the given width and height, so the
        // rectangle is shrunk to keep the right and bottom rim visible.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
        return;
    }
    painter.setRenderHint(QPainter::Antialiasing);
    const QPainterPath path = outline();
    painter.fillPath(path, palette().color(QPalette::Window));
    rim.setAlphaF(0.18f);
    painter.setPen(QPen(rim, 1));
    painter.drawPath(path);
}
