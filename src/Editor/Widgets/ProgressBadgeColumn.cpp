/*
 * Stacks progress badges by hand, without a layout: showing or hiding one, or a resize of the
 * workspace or a badge, runs place() again.
 */
#include "Editor/Widgets/ProgressBadgeColumn.h"

#include "Editor/Widgets/ProgressBadge.h"

#include <QEvent>

ProgressBadgeColumn& ProgressBadgeColumn::of(QWidget& workspace) {
    // The column is a direct child of the workspace, which therefore owns it and serves as its
    // registry.
    if (auto* existing = workspace.findChild<ProgressBadgeColumn*>(QString(), Qt::FindDirectChildrenOnly)) {
        return *existing;
    }
    return *new ProgressBadgeColumn(workspace);
}

ProgressBadgeColumn::ProgressBadgeColumn(QWidget& workspace) : QObject(&workspace), m_workspace(workspace) {
    workspace.installEventFilter(this);
}

void ProgressBadgeColumn::add(ProgressBadge* badge) {
    badge->hide();
    badge->installEventFilter(this);
    m_badges.append(badge);
}

void ProgressBadgeColumn::setShown(ProgressBadge* badge, bool shown) {
    if (shown) {
        badge->resize(badge->sizeHint());
        badge->raise();
    }
    badge->setVisible(shown);
    place();
}

void ProgressBadgeColumn::place() {
    // From the bottom up, so the first badge added is the top one.
    int bottom = m_workspace.height() - 16;
    for (auto it = m_badges.crbegin(); it != m_badges.crend(); ++it) {
        ProgressBadge* badge = *it;
        // Deleted badges leave null pointers here. isHidden() still counts a shown badge while the
        // workspace itself is off screen.
        if (!badge || badge->isHidden()) {
            continue;
        }
        // In a workspace 600 high, two badges 60 high get tops at 524 and 484, overlapping by 20.
        badge->move((m_workspace.width() - badge->width()) / 2, bottom - badge->height());
        // The badges' shadow room overlaps, so the capsules sit 8 points apart.
        bottom -= badge->height() - 20;
    }
}

bool ProgressBadgeColumn::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Resize) {
        place();
    }
    return QObject::eventFilter(watched, event);
}
