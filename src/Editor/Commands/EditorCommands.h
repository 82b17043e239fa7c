#pragma once

#include "Settings/ShortcutCatalogue.h"

#include <QHash>
#include <functional>

// The editor commands carried out outside the editor (files, capture, export, the shortcut
// window): whoever owns them installs a handler here, and the keys, the start screen and the menus
// run them through it. A command without a handler does nothing.
class EditorCommands {
public:
    using Handler = std::function<void()>;

    void setHandler(ShortcutAction action, Handler handler) { m_handlers.insert(action, std::move(handler)); }
    bool hasHandler(ShortcutAction action) const { return m_handlers.contains(action); }
    // False when no handler is installed.
    bool run(ShortcutAction action) const {
        const auto found = m_handlers.constFind(action);
        if (found == m_handlers.constEnd() || !*found) {
            return false;
        }
        (*found)();
        return true;
    }

private:
    QHash<ShortcutAction, Handler> m_handlers;
};
