#pragma once

#include "Platform/HotKeyRegistry.h"
#include "Settings/KeyShortcut.h"
#include "Settings/ShortcutName.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>

class Preferences;

// Where a name stands as a system-wide key.
enum class HotKeyStatus {
    off,         // not a system-wide key: it acts only while Vistrola is active
    active,      // held: pressing it anywhere reaches Vistrola
    taken,       // another program holds the key, so it does not reach Vistrola
    noKey,       // a system-wide name whose key the user removed
    unavailable, // this session has no system-wide keys (Wayland)
};

// The named shortcuts: each name's binding lives in the preferences in the stored form of
// ShortcutBindings. A name with a default gets its default written the first time it is used, so a
// removed key stays removed across launches. Names enabled as system-wide keys are grabbed through
// the hot-key registry and no others; a key another program holds is reported, never dropped
// silently. `changed` follows every change of a binding, whoever wrote it.
class ShortcutRegistry : public QObject {
    Q_OBJECT

public:
    ShortcutRegistry(Preferences& preferences, HotKeyRegistry& hotKeys, QObject* parent = nullptr);
    // The registry of this process, over the shared preferences and hot-key registry.
    static ShortcutRegistry& shared();

    // The store the bindings live in; readers such as ShortcutBindings read it directly.
    const Preferences& preferences() const { return m_preferences; }

    std::optional<KeyShortcut> shortcut(const ShortcutName& name);
    // A key stores it; none removes the key (only when there is one).
    void setShortcut(const ShortcutName& name, const std::optional<KeyShortcut>& key);
    // Writes each name's default, one change per name.
    void reset(const QList<ShortcutName>& names);

    // Makes the names' keys system-wide, or stops that; a name without a key is skipped until it
    // gets one.
    void enable(const QList<ShortcutName>& names);
    void disable(const QList<ShortcutName>& names);
    HotKeyStatus hotKeyStatus(const ShortcutName& name) const;
    bool isEnabled(const ShortcutName& name) const { return m_enabled.contains(name.name); }
    QString unavailableReason() const { return m_hotKeys.unavailableReason(); }

    // What a press of the name's system-wide key runs.
    void setKeyDownHandler(const ShortcutName& name, std::function<void()> handler);

    // Hands every system-wide key back while a recorder listens; pauses nest.
    void pauseHotKeys() { m_hotKeys.pause(); }
    void resumeHotKeys() { m_hotKeys.resume(); }

Q_SIGNALS:
    void changed(const QString& name);
    void hotKeyStatusChanged(const QString& name);

private:
    void ensureName(const ShortcutName& name);
    std::optional<KeyShortcut> currentKey(const QString& name) const;
    void refreshHotKey(const QString& name);
    void releaseHeld(const QString& name);
    void setStatus(const QString& name, HotKeyStatus status);
    void preferenceChanged(const QString& key);
    void hotKeyPressed(const HotKey& key);
    void hotKeyLost(const HotKey& key);

    Preferences& m_preferences;
    HotKeyRegistry& m_hotKeys;
    QHash<QString, ShortcutName> m_names;
    QList<QString> m_enabled;           // in the order they were enabled
    QHash<QString, KeyShortcut> m_held; // the key each enabled name asked for
    QHash<QString, HotKeyStatus> m_status;
    QHash<QString, std::function<void()>> m_handlers;
};
