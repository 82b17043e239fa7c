#pragma once

#include "Editor/Commands/ObjectContextMenu.h"

#include <QMenu>
#include <QObject>
#include <QPointer>

class CanvasView;

// Opens the object context menu when the canvas view asks for one (a right click or the Menu key)
// over a visible object; a click on empty canvas opens nothing.
class ObjectContextMenuPopup : public QObject {
    Q_OBJECT

public:
    ObjectContextMenuPopup(CanvasView& view, CanvasDocument& document, EditorActions& actions);

    // The menu on screen, or null.
    QMenu* openMenu() const { return m_menu; }
    // Opens the menu for a canvas point at a screen position; false when there is none.
    bool open(QPointF canvasPoint, QPoint globalPosition);

    // A menu of the items whose choices run the table's commands; the caller owns it.
    static QMenu* makeMenu(const QList<ContextMenuItem>& items, EditorActions& actions, QWidget* parent);

private:
    CanvasView& m_view;
    EditorActions& m_actions;
    ObjectContextMenu m_model;
    QPointer<QMenu> m_menu;
};
