/*
 * Connects the command catalogue to the registry: an action is turned into its shortcut name, and
 * its binding is read or written there, so no key is kept here. A change in the registry first
 * renews the system-wide registration and then goes out as changed. conflicts and matchingKeyEvent
 * walk the commands in the same order, so the first command of a conflict is also the one a key
 * press finds.
 */
#include "Settings/ShortcutStore.h"

#include "Settings/MacVirtualKeys.h"
#include "Settings/ShortcutBindings.h"

#include <QMap>
#include <algorithm>

ShortcutStore::ShortcutStore(ShortcutRegistry& registry, QObject* parent)
    : QObject(parent), m_registry(registry) {
    // Runs before the signals are connected, so the migration is not announced, and before
    // registration, so the first grabs use the migrated bindings.
    migrateOldDefaults();
    registerGlobalShortcuts();
    connect(&m_registry, &ShortcutRegistry::changed, this, [this] {
        // Registered first, so that whoever answers changed reads hot-key statuses that are up to
        // date.
        registerGlobalShortcuts();
        Q_EMIT changed();
    });
    connect(&m_registry, &ShortcutRegistry::hotKeyStatusChanged, this, &ShortcutStore::changed);
}

ShortcutStore& ShortcutStore::shared() {
    static ShortcutStore store(ShortcutRegistry::shared());
    return store;
}

void ShortcutStore::migrateOldDefaults() {
    // An early default put Import on Ctrl+O beside Open; Import goes back to its own default.
    const KeyShortcut ctrlO(keyCodeForMacVirtualKey(31), Qt::ControlModifier);
    const ShortcutName& importName = shortcutName(ShortcutAction::importImages);
    // Both commands must sit on Ctrl+O. If Open has another key, Import on Ctrl+O clashes with
    // nothing there and is left alone.
    if (m_registry.shortcut(importName) == ctrlO &&
        m_registry.shortcut(shortcutName(ShortcutAction::openDocument)) == ctrlO) {
        m_registry.reset({importName});
    }
}

void ShortcutStore::registerGlobalShortcuts() {
    const QList<ShortcutName>& global = globalShortcutNames();
    QList<ShortcutName> local;
    for (const ShortcutAction action : allShortcutActions()) {
        if (!global.contains(shortcutName(action))) {
            local.append(shortcutName(action));
        }
    }
    // Keys given up by other commands are released before the capture names ask for theirs. Both
    // calls also pass through ensureName, so this is where every command gets its stored default.
    m_registry.disable(local);
    m_registry.enable(global);
}

void ShortcutStore::installCaptureHandlers(CaptureHandler handler) {
    // A later call returns without replacing the first handler.
    if (m_captureHandlersInstalled) {
        return;
    }
    m_captureHandlersInstalled = true;
    for (const ShortcutAction action :
         {ShortcutAction::captureArea, ShortcutAction::captureWindow, ShortcutAction::captureScreen}) {
        // Handler and action are captured by copy, because the parameter and the loop variable are
        // gone by the time a key is pressed.
        m_registry.setKeyDownHandler(shortcutName(action), [handler, action] { handler(action); });
    }
    registerGlobalShortcuts();
}

void ShortcutStore::resetAllShortcuts() {
    QList<ShortcutName> names;
    for (const ShortcutAction action : allShortcutActions()) {
        names.append(shortcutName(action));
    }
    m_registry.reset(names);
}

std::optional<KeyShortcut> ShortcutStore::currentKey(ShortcutAction action) {
    return m_registry.shortcut(shortcutName(action));
}

void ShortcutStore::setKey(ShortcutAction action, const std::optional<KeyShortcut>& key) {
    m_registry.setShortcut(shortcutName(action), key);
}

QKeySequence ShortcutStore::menuKey(ShortcutAction action) {
    const std::optional<KeyShortcut> key = currentKey(action);
    // Two empty cases end as an empty sequence: the command has no key, or menuKeySequence cannot
    // express the one it has.
    return (key ? menuKeySequence(*key) : std::nullopt).value_or(QKeySequence());
}

QString ShortcutStore::keyText(ShortcutAction action) {
    const std::optional<KeyShortcut> key = currentKey(action);
    return key ? displayText(*key) : noKeyText();
}

bool ShortcutStore::isCustomized(ShortcutAction action) {
    // Compares optionals: a removed key differs from a default, and a command without a default
    // counts as customised once it has a key.
    return currentKey(action) != shortcutName(action).defaultKey;
}

HotKeyStatus ShortcutStore::hotKeyStatus(ShortcutAction action) const {
    return m_registry.hotKeyStatus(shortcutName(action));
}

QList<ShortcutConflict> ShortcutStore::conflicts() {
    QMap<KeyShortcut, QList<ShortcutAction>> holders;
    for (const ShortcutAction action : allShortcutActions()) {
        if (const std::optional<KeyShortcut> key = currentKey(action)) {
            // Commands are appended in catalogue order, which bannerLine relies on to name the one
            // that wins.
            holders[*key].append(action);
        }
    }
    QList<ShortcutConflict> shared;
    for (auto it = holders.cbegin(); it != holders.cend(); ++it) {
        if (it.value().size() >= 2) {
            shared.append({it.key(), it.value()});
        }
    }
    // The sort is stable, so two keys with the same display text keep the map's key order and the
    // list does not change between calls.
    std::stable_sort(shared.begin(), shared.end(), [](const ShortcutConflict& a, const ShortcutConflict& b) {
        return displayText(a.key) < displayText(b.key);
    });
    return shared;
}

QSet<ShortcutAction> ShortcutStore::conflictedActions() {
    QSet<ShortcutAction> all;
    for (const ShortcutConflict& conflict : conflicts()) {
        for (const ShortcutAction action : conflict.actions) {
            all.insert(action);
        }
    }
    return all;
}

bool ShortcutStore::hasCustomShortcuts() {
    // begin and end come from two calls, so allShortcutActions has to hand out the same list both
    // times.
    return std::any_of(allShortcutActions().begin(), allShortcutActions().end(),
                       [this](ShortcutAction action) { return isCustomized(action); });
}

QString ShortcutStore::keyHintSuffix(ShortcutAction action) {
    const std::optional<KeyShortcut> key = currentKey(action);
    return key ? QStringLiteral(" (") + displayText(*key) + QLatin1Char(')') : QString();
}

std::optional<ShortcutAction> ShortcutStore::matchingKeyEvent(const QKeyEvent& event) {
    const std::optional<KeyShortcut> pressed = keyShortcutFromEvent(event);
    if (!pressed) {
        return std::nullopt;
    }
    for (const ShortcutAction action : allShortcutActions()) {
        // A command without a key compares unequal to the pressed key and is passed over.
        if (currentKey(action) == *pressed) {
            return action;
        }
    }
    return std::nullopt;
}
