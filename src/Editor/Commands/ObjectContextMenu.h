#pragma once

#include "Editor/Commands/EditorActions.h"

#include <QList>
#include <QPointF>
#include <optional>

class CanvasDocument;

// One line of the object context menu: a command of the actions table, a disabled line saying why
// an image command cannot run (empty id), or a divider.
struct ContextMenuItem {
    QString id;
    EditorActionState state;
    bool isSeparator = false;
};

// The menu a right click on an object opens: which object the click is for (the topmost visible
// one under it, locked ones included), how the selection follows, and the items for the selection.
class ObjectContextMenu {
public:
    ObjectContextMenu(CanvasDocument& document, EditorActions& actions);

    // The menu for a click at a canvas point, after selecting the object clicked when it was not
    // selected; none while a note is typed or when no visible object is under the point.
    std::optional<QList<ContextMenuItem>> menuAt(QPointF canvasPoint);
    // The items for the current selection, their states taken now.
    QList<ContextMenuItem> build() const;

private:
    void add(QList<ContextMenuItem>& items, const QString& id) const;

    CanvasDocument& m_document;
    EditorActions& m_actions;
};
