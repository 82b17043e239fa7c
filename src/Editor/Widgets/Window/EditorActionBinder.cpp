/*
 * Ties Qt actions to command ids: a trigger runs the command, and the command's state is copied
 * back onto the action. Every bound action has an entry in one list, which a refresh walks from
 * start to end. Changes in the table reach that refresh through a zero-length timer, while an
 * opening menu calls it directly and then lets its commands prepare. Menus are built recursively
 * from entries and share the window's actions, apart from the recent files, which are rebuilt from
 * their titles.
 */
#include "Editor/Widgets/Window/EditorActionBinder.h"

#include <QAction>
#include <QMenu>
#include <QWidget>

QString actionText(const QString& title) {
    // Works on a copy because replace() edits in place: "Cut & Paste" becomes "Cut && Paste",
    // which Qt draws with one ampersand.
    return QString(title).replace(QLatin1Char('&'), QStringLiteral("&&"));
}

EditorActionBinder::EditorActionBinder(EditorActions& actions, QWidget& window)
    : QObject(&window), m_actions(actions), m_window(window) {
    m_refresh.setSingleShot(true);
    m_refresh.setInterval(0);
    connect(&m_refresh, &QTimer::timeout, this, &EditorActionBinder::refresh);
    // Starting a timer that already runs restarts it, so ten changes in a row still lead to one
    // refresh.
    connect(&actions, &EditorActions::changed, &m_refresh, qOverload<>(&QTimer::start));
}

QAction* EditorActionBinder::action(const QString& id) {
    // One action per id carries the key. A second action with the same key in the window would
    // make the shortcut ambiguous, and Qt would then trigger neither.
    if (QAction* existing = m_windowActions.value(id)) {
        return existing;
    }
    auto* made = new QAction(&m_window);
    made->setObjectName(QStringLiteral("action.") + id);
    m_window.addAction(made);
    m_windowActions.insert(id, made);
    bind(made, id);
    return made;
}

void EditorActionBinder::bind(QAction* action, const QString& id, bool takesKey, ToolTip toolTip) {
    m_bindings.append({action, id, takesKey, std::move(toolTip)});
    connect(action, &QAction::triggered, this, [this, id] { m_actions.run(id); });
    // The list holds bare pointers, so a destroyed action must leave it before the next refresh
    // writes to it.
    connect(action, &QObject::destroyed, this, [this, action] {
        m_bindings.removeIf([action](const Binding& b) { return b.action == action; });
    });
    apply(m_bindings.last());
}

void EditorActionBinder::apply(const Binding& binding) {
    const EditorActionState state = m_actions.state(binding.id);
    QAction* action = binding.action;
    action->setText(actionText(state.title));
    if (binding.takesKey) {
        action->setShortcut(state.key);
    }
    action->setEnabled(state.enabled);
    action->setVisible(state.visible);
    // A command without a checked value stays a plain action. Setting the check emits toggled, not
    // triggered, so a refresh does not run the command.
    if (state.checked) {
        action->setCheckable(true);
        action->setChecked(*state.checked);
    }
    if (!state.enabled) {
        action->setToolTip(state.disabledReason);
    } else if (binding.toolTip) {
        action->setToolTip(binding.toolTip(state));
    } else {
        action->setToolTip(state.help.isEmpty() ? state.title : state.help);
    }
}

void EditorActionBinder::refresh() {
    // A refresh still waiting in the timer would repeat this work, so it is dropped.
    m_refresh.stop();
    for (const Binding& binding : std::as_const(m_bindings)) {
        apply(binding);
    }
}

void EditorActionBinder::prepareOfferedCommands() {
    // Works as a slot of a menu's signal; in a direct call there is no sender and nothing happens.
    const auto* menu = qobject_cast<const QMenu*>(sender());
    if (!menu) {
        return;
    }
    const QList<QAction*> offered = menu->actions();
    for (const Binding& binding : std::as_const(m_bindings)) {
        if (offered.contains(binding.action)) {
            m_actions.prepare(binding.id);
        }
    }
}

void EditorActionBinder::fillMenu(QMenu* menu, const QList<MenuEntry>& entries) {
    menu->setToolTipsVisible(true);
    // A menu about to open shows the states of this moment.
    connect(menu, &QMenu::aboutToShow, this, &EditorActionBinder::refresh, Qt::UniqueConnection);
    connect(menu, &QMenu::aboutToShow, this, &EditorActionBinder::prepareOfferedCommands,
            Qt::UniqueConnection);
    for (const MenuEntry& entry : entries) {
        if (entry.isSeparator()) {
            menu->addSeparator();
            continue;
        }
        if (!entry.isSubmenu()) {
            menu->addAction(action(entry.id));
            continue;
        }
        auto* submenu = new QMenu(menu);
        submenu->setObjectName(QStringLiteral("menu.") + entry.id);
        QAction* holder = submenu->menuAction();
        // A submenu's own entry follows its command's title and state like other actions, but
        // takes no key.
        bind(holder, entry.id, false);
        menu->addMenu(submenu);
        if (entry.id == QStringLiteral("file.openRecent")) {
            fillRecent(submenu);
            // With the submenu as context, the connection ends when the submenu is destroyed.
            connect(&m_actions, &EditorActions::recentTitlesChanged, submenu,
                    [this, submenu] { fillRecent(submenu); });
        } else {
            fillMenu(submenu, entry.children);
        }
    }
}

void EditorActionBinder::fillRecent(QMenu* menu) {
    // Clearing first keeps old entries from piling up. The entries hold positions in the title
    // list, so they fit just the list they were built from and must be rebuilt when it changes.
    menu->clear();
    const QStringList titles = m_actions.recentTitles();
    for (int i = 0; i < titles.size(); ++i) {
        menu->addAction(actionText(titles[i]), this, [this, i] { m_actions.openRecent(i); });
    }
    if (!titles.isEmpty()) {
        menu->addSeparator();
        menu->addAction(QStringLiteral("Clear Menu"), this, [this] { m_actions.clearRecents(); });
    }
}
