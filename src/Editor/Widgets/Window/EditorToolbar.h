#pragma once

#include <QHash>
#include <QToolBar>

class CanvasDocument;
class EditorActionBinder;
class QActionGroup;
class ShortcutStore;

// The editor window's toolbar ("Vistrola.NativeEditor"): the capture pull-down and Import; once the
// canvas has content also the twelve tools (centred, one checked: the document's tool), the share
// and export pull-down and the inspector toggle. Every item is a command of the actions table;
// the tools' tooltips carry their current keys.
class EditorToolbar : public QToolBar {
    Q_OBJECT

public:
    EditorToolbar(CanvasDocument& document, EditorActionBinder& binder, ShortcutStore& shortcuts,
                  QWidget* parent = nullptr);

    // The toolbar item of an id of `EditorToolbarItems::itemIDs` ("editor.tools": the first tool).
    QAction* item(const QString& id) const { return m_items.value(id); }
    QList<QAction*> toolActions() const { return m_tools; }
    // The ids of the items shown now, spaces included, left to right.
    QStringList shownItemIDs() const;

private:
    void followContent();

    CanvasDocument& m_document;
    QHash<QString, QAction*> m_items;
    QList<QAction*> m_contentOnly;
    QList<QAction*> m_tools;
    QActionGroup* m_toolGroup = nullptr;
    QActionGroup* m_contentGroup = nullptr;
};
