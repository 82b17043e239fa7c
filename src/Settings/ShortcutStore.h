#pragma once

#include "Settings/ShortcutCatalogue.h"
#include "Settings/ShortcutRegistry.h"

#include <QKeySequence>
#include <QList>
#include <QObject>
#include <QSet>
#include <functional>
#include <optional>

class QKeyEvent;

// A key that two or more commands hold, with those commands in declaration order.
struct ShortcutConflict {
    KeyShortcut key;
    QList<ShortcutAction> actions;
};

// The commands' shortcuts as the program uses them: keeps the three capture commands, and only
// them, system-wide keys; runs the capture handler when one is pressed; lists shared keys; tells
// which command a key press means. `changed` follows every change of a binding.
class ShortcutStore : public QObject {
    Q_OBJECT

public:
    // Receives captureArea, captureWindow or captureScreen.
    using CaptureHandler = std::function<void(ShortcutAction)>;

    explicit ShortcutStore(ShortcutRegistry& registry, QObject* parent = nullptr);
    // The store of this process, over the shared registry; made on first use.
    static ShortcutStore& shared();

    ShortcutRegistry& registry() { return m_registry; }

    // Enables the three capture names as system-wide keys and disables every other command name.
    void registerGlobalShortcuts();
    // Installs the capture keys' handlers; only the first call in a store's life counts.
    void installCaptureHandlers(CaptureHandler handler);
    // Puts every command back on its default key.
    void resetAllShortcuts();

    std::optional<KeyShortcut> currentKey(ShortcutAction action);
    void setKey(ShortcutAction action, const std::optional<KeyShortcut>& key);
    // The current key as a menu item shows and takes it; empty when there is none or a menu cannot
    // express it.
    QKeySequence menuKey(ShortcutAction action);
    // The display text of the current key, or "—".
    QString keyText(ShortcutAction action);
    bool isCustomized(ShortcutAction action);
    HotKeyStatus hotKeyStatus(ShortcutAction action) const;

    // Every key held by two or more commands, ordered by display text.
    QList<ShortcutConflict> conflicts();
    QSet<ShortcutAction> conflictedActions();
    bool hasCustomShortcuts();
    // " (<key>)" to append to a tooltip, or empty when the command has no key.
    QString keyHintSuffix(ShortcutAction action);
    // The first command, in declaration order, whose current key the event presses.
    std::optional<ShortcutAction> matchingKeyEvent(const QKeyEvent& event);

Q_SIGNALS:
    void changed();

private:
    void migrateOldDefaults();

    ShortcutRegistry& m_registry;
    bool m_captureHandlersInstalled = false;
};
