/*
 * Keeps each named shortcut in the preferences and turns the enabled ones into system-wide grabs.
 * A write here only stores a value. The preferences' change signal then arrives in
 * preferenceChanged, which refreshes the grab and emits changed, so an edit made elsewhere takes
 * the same path. refreshHotKey brings m_held and m_status in line with the stored binding, and a
 * key press is led back to a handler through those two tables.
 */
#include "Settings/ShortcutRegistry.h"

#include "Platform/Preferences.h"
#include "Settings/ShortcutBindings.h"

#include <QTimer>

ShortcutRegistry::ShortcutRegistry(Preferences& preferences, HotKeyRegistry& hotKeys, QObject* parent)
    : QObject(parent), m_preferences(preferences), m_hotKeys(hotKeys) {
    connect(&m_preferences, &Preferences::changed, this, &ShortcutRegistry::preferenceChanged);
    connect(&m_hotKeys, &HotKeyRegistry::pressed, this, &ShortcutRegistry::hotKeyPressed);
    connect(&m_hotKeys, &HotKeyRegistry::lost, this, &ShortcutRegistry::hotKeyLost);
}

ShortcutRegistry& ShortcutRegistry::shared() {
    static ShortcutRegistry registry(Preferences::shared(), HotKeyRegistry::shared());
    return registry;
}

void ShortcutRegistry::ensureName(const ShortcutName& name) {
    if (m_names.contains(name.name)) {
        return;
    }
    // Recorded before the default is written: that write can come straight back through
    // preferenceChanged into currentKey, which looks the name up here.
    m_names.insert(name.name, name);
    const QString key = ShortcutBindings::preferenceKey(name.name);
    if (name.defaultKey && !m_preferences.contains(key)) {
        m_preferences.setValue(key, ShortcutBindings::encode(*name.defaultKey));
    }
}

std::optional<KeyShortcut> ShortcutRegistry::currentKey(const QString& name) const {
    const auto known = m_names.constFind(name);
    // A name seen only as a preference key, not yet passed to ensureName, is read without a
    // default.
    const ShortcutName shortcutName = known != m_names.constEnd() ? *known : ShortcutName{name, std::nullopt};
    return ShortcutBindings(m_preferences).currentKey(shortcutName);
}

std::optional<KeyShortcut> ShortcutRegistry::shortcut(const ShortcutName& name) {
    ensureName(name);
    return currentKey(name.name);
}

void ShortcutRegistry::setShortcut(const ShortcutName& name, const std::optional<KeyShortcut>& key) {
    ensureName(name);
    const QString preferenceKey = ShortcutBindings::preferenceKey(name.name);
    if (key) {
        m_preferences.setValue(preferenceKey, ShortcutBindings::encode(*key));
        return;
    }
    // With no key there is nothing to remove, and returning without a write keeps listeners from
    // hearing of a change that did not happen.
    if (!currentKey(name.name)) {
        return;
    }
    // If the entry were missing, ensureName would write the default again at the next launch, so a
    // removal is stored as false. A name without a default can simply lose its entry.
    if (name.defaultKey) {
        m_preferences.setValue(preferenceKey, false);
    } else {
        m_preferences.remove(preferenceKey);
    }
}

void ShortcutRegistry::reset(const QList<ShortcutName>& names) {
    for (const ShortcutName& name : names) {
        ensureName(name);
        const QString preferenceKey = ShortcutBindings::preferenceKey(name.name);
        if (name.defaultKey) {
            m_preferences.setValue(preferenceKey, ShortcutBindings::encode(*name.defaultKey));
        } else {
            m_preferences.remove(preferenceKey);
        }
    }
}

void ShortcutRegistry::enable(const QList<ShortcutName>& names) {
    for (const ShortcutName& name : names) {
        ensureName(name);
        // Enabling a name again keeps its place in the order that hotKeyPressed follows; the
        // refresh below runs either way.
        if (!m_enabled.contains(name.name)) {
            m_enabled.append(name.name);
        }
        refreshHotKey(name.name);
    }
}

void ShortcutRegistry::disable(const QList<ShortcutName>& names) {
    for (const ShortcutName& name : names) {
        ensureName(name);
        // A name that was not enabled holds no key and already stands at off, so there is nothing
        // to undo.
        if (!m_enabled.removeOne(name.name)) {
            continue;
        }
        releaseHeld(name.name);
        setStatus(name.name, HotKeyStatus::off);
    }
}

HotKeyStatus ShortcutRegistry::hotKeyStatus(const ShortcutName& name) const {
    return m_status.value(name.name, HotKeyStatus::off);
}

void ShortcutRegistry::setKeyDownHandler(const ShortcutName& name, std::function<void()> handler) {
    ensureName(name);
    m_handlers.insert(name.name, std::move(handler));
}

void ShortcutRegistry::releaseHeld(const QString& name) {
    const auto held = m_held.constFind(name);
    if (held == m_held.constEnd()) {
        return;
    }
    // Copied because the entry is erased before the key is compared with the others and released.
    const KeyShortcut key = *held;
    m_held.erase(held);
    // Two names may share a key; it stays held while another still asks for it.
    for (auto other = m_held.cbegin(); other != m_held.cend(); ++other) {
        if (*other == key) {
            return;
        }
    }
    m_hotKeys.release(key);
}

void ShortcutRegistry::refreshHotKey(const QString& name) {
    if (!m_enabled.contains(name)) {
        return;
    }
    const std::optional<KeyShortcut> key = currentKey(name);
    // A changed or removed binding gives its old key back first; otherwise the old grab would stay
    // behind once m_held is overwritten.
    if (m_held.contains(name) && (!key || m_held.value(name) != *key)) {
        releaseHeld(name);
    }
    // Asked before the missing key, so a session without system-wide keys reports unavailable even
    // for a name that has no key.
    if (!m_hotKeys.isAvailable()) {
        setStatus(name, HotKeyStatus::unavailable);
        return;
    }
    if (!key) {
        setStatus(name, HotKeyStatus::noKey);
        return;
    }
    // A second name on a held key copies the first one's status instead of grabbing again: if the
    // first reads taken, so does this one.
    for (auto other = m_held.cbegin(); other != m_held.cend(); ++other) {
        if (other.key() != name && *other == *key) {
            m_held.insert(name, *key);
            setStatus(name, m_status.value(other.key()));
            return;
        }
    }
    // Entered whatever the grab answers, so a taken key still has its entry for releaseHeld and
    // for names that share it.
    m_held.insert(name, *key);
    switch (m_hotKeys.grab(*key)) {
    case HotKeyGrab::Grabbed:
        setStatus(name, HotKeyStatus::active);
        break;
    case HotKeyGrab::Taken:
        setStatus(name, HotKeyStatus::taken);
        break;
    case HotKeyGrab::Unavailable:
        setStatus(name, HotKeyStatus::unavailable);
        break;
    }
}

void ShortcutRegistry::setStatus(const QString& name, HotKeyStatus status) {
    if (m_status.value(name, HotKeyStatus::off) == status) {
        return;
    }
    m_status.insert(name, status);
    Q_EMIT hotKeyStatusChanged(name);
}

void ShortcutRegistry::preferenceChanged(const QString& key) {
    const QString prefix = ShortcutBindings::preferenceKey(QString());
    if (!key.startsWith(prefix)) {
        return;
    }
    const QString name = key.mid(prefix.size());
    refreshHotKey(name);
    Q_EMIT changed(name);
}

void ShortcutRegistry::hotKeyPressed(const HotKey& key) {
    // The first enabled name on the key answers, and only when its key is really held.
    for (const QString& name : std::as_const(m_enabled)) {
        if (m_held.value(name) != key || m_status.value(name) != HotKeyStatus::active) {
            continue;
        }
        // Copied, since the handler runs later from the event loop. With this object as the
        // timer's context, the call is dropped if the registry is destroyed first.
        const std::function<void()> handler = m_handlers.value(name);
        if (handler) {
            // Out of the X event filter before the handler starts its work.
            QTimer::singleShot(0, this, handler);
        }
        // The search ends at the first match even when it has no handler; later names on the same
        // key are not tried.
        return;
    }
}

void ShortcutRegistry::hotKeyLost(const HotKey& key) {
    for (auto held = m_held.cbegin(); held != m_held.cend(); ++held) {
        if (*held == key) {
            setStatus(held.key(), HotKeyStatus::taken);
        }
    }
}
