/*
 * Refills one reused menu on each opening and shows it under the button, whose look comes from a
 * refresher callback.
 */
#include "Inspector/Widgets/StyleMenuButton.h"

#include <QMenu>

StyleMenuButton::StyleMenuButton(QSize size, Filler fill, QWidget* parent)
    : PillButton(size, parent), m_fill(std::move(fill)) {
    m_menu = new QMenu(this);
    connect(this, &QAbstractButton::clicked, this, &StyleMenuButton::openMenu);
}

void StyleMenuButton::setRefresher(std::function<void(StyleMenuButton&)> refresher) {
    m_refresher = std::move(refresher);
    refresh();
}

void StyleMenuButton::openMenu() {
    // Without this the filler would add to the items of the last opening.
    m_menu->clear();
    m_fill(*m_menu);
    m_menu->setObjectName(objectName() + QStringLiteral(".menu"));
    m_menu->popup(mapToGlobal(QPoint(0, height() + 4)));
}

void StyleMenuButton::refresh() {
    if (m_refresher) {
        m_refresher(*this);
    }
}
