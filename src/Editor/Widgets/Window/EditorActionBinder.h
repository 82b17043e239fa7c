#pragma once

#include "Editor/Commands/EditorActions.h"
#include "Editor/Commands/EditorMenuLayout.h"

#include <QHash>
#include <QObject>
#include <QTimer>
#include <functional>

class QAction;
class QMenu;
class QWidget;

// Keeps Qt actions in step with the actions table: titles, keys, enabled states, checks and the
// tooltip that says why a command is disabled. Refreshed after every change of the table's inputs
// (coalesced to once per event-loop turn) and when a menu opens, so a rebound or cleared key shows
// at once on the same actions, without rebuilding any menu.
class EditorActionBinder : public QObject {
    Q_OBJECT

public:
    // What a bound action's tooltip says while it is enabled; by default its title and key.
    using ToolTip = std::function<QString(const EditorActionState&)>;

    EditorActionBinder(EditorActions& actions, QWidget& window);

    EditorActions& actions() const { return m_actions; }
    // The window's action of a command, made on first use; its key works anywhere in the window.
    QAction* action(const QString& id);
    // Keeps `action` in step with the command and runs the command when it triggers. A toolbar
    // action can leave the key to the window (`takesKey` false) and word its own tooltip.
    void bind(QAction* action, const QString& id, bool takesKey = true, ToolTip toolTip = {});
    // Fills a menu with the entries, submenus included.
    void fillMenu(QMenu* menu, const QList<MenuEntry>& entries);
    // Brings every bound action up to date now.
    void refresh();

private:
    struct Binding {
        QAction* action;
        QString id;
        bool takesKey;
        ToolTip toolTip;
    };

    void apply(const Binding& binding);
    void fillRecent(QMenu* menu);
    // Lets the commands of the menu that is opening get ready (the sender).
    void prepareOfferedCommands();

    EditorActions& m_actions;
    QWidget& m_window;
    QHash<QString, QAction*> m_windowActions;
    QList<Binding> m_bindings;
    QTimer m_refresh;
};

// An action title as Qt shows it: an ampersand is a character, not a mnemonic.
QString actionText(const QString& title);
