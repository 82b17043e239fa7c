/*
 * Turns a request for a context menu into a QMenu on screen. The model decides which items apply
 * at the canvas point, makeMenu() builds actions from them, and a chosen action runs its command
 * by ID. The popup does not block, so the menu outlives open() and deletes itself on closing; the
 * guarded pointer then becomes null.
 */
#include "Editor/Widgets/Canvas/ObjectContextMenuPopup.h"

#include "Editor/Widgets/Canvas/CanvasView.h"
#include "Editor/Widgets/Window/EditorActionBinder.h"

#include <QMenu>

ObjectContextMenuPopup::ObjectContextMenuPopup(CanvasView& view, CanvasDocument& document,
                                               EditorActions& actions)
    : QObject(&view), m_view(view), m_actions(actions), m_model(document, actions) {
    connect(&view, &CanvasView::contextMenuRequested, this, &ObjectContextMenuPopup::open);
}

bool ObjectContextMenuPopup::open(QPointF canvasPoint, QPoint globalPosition) {
    const std::optional<QList<ContextMenuItem>> items = m_model.menuAt(canvasPoint);
    // Leaves a menu that is already open alone when there is nothing to show.
    if (!items) {
        return false;
    }
    if (m_menu) {
        m_menu->close();
    }
    m_menu = makeMenu(*items, m_actions, &m_view);
    m_menu->setObjectName(QStringLiteral("vistrola.contextMenu"));
    m_menu->setAttribute(Qt::WA_DeleteOnClose);
    m_menu->popup(globalPosition);
    return true;
}

QMenu* ObjectContextMenuPopup::makeMenu(const QList<ContextMenuItem>& items, EditorActions& actions,
                                        QWidget* parent) {
    auto* menu = new QMenu(parent);
    // QMenu hides tooltips by default, and the reason for a disabled item is given in one.
    menu->setToolTipsVisible(true);
    for (const ContextMenuItem& item : items) {
        if (item.isSeparator) {
            menu->addSeparator();
            continue;
        }
        QAction* action = menu->addAction(actionText(item.state.title));
        // The key is shown only: the window's own action of the command holds it.
        action->setShortcut(item.state.key);
        action->setShortcutContext(Qt::WidgetShortcut);
        action->setShortcutVisibleInContextMenu(true);
        action->setEnabled(item.state.enabled);
        action->setToolTip(item.state.enabled ? item.state.title : item.state.disabledReason);
        if (!item.id.isEmpty()) {
            // Copied because the handler outlives the item list. The actions are held by reference
            // and must outlive the menu.
            const QString id = item.id;
            QObject::connect(action, &QAction::triggered, menu, [&actions, id] { actions.run(id); });
        }
    }
    return menu;
}
