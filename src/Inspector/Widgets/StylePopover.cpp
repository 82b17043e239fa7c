/*
 * Stacks content in a panel, places it under its anchor and reports each hide through `closed`.
 */
#include "Inspector/Widgets/StylePopover.h"

#include <QVBoxLayout>

StylePopover::StylePopover(QWidget* anchor, int width) : AnchoredPopup(anchor, anchor) {
    setArrowed(true);
    setFixedWidth(width);
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(14, 14, 14, 14);
    m_layout->setSpacing(11);
    m_layout->setSizeConstraint(QLayout::SetFixedSize);
}

void StylePopover::open() {
    aboutToOpen();
    // Must come before the move, which centres the panel by its current size.
    adjustSize();
    if (anchor()) {
        move(centredBelowAnchor(size(), 2));
    }
    show();
    activateWindow();
}

void StylePopover::hideEvent(QHideEvent* event) {
    QFrame::hideEvent(event);
    Q_EMIT closed();
}
