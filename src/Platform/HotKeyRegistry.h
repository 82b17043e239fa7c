#pragma once

#include "Platform/HotKey.h"

#include <QList>
#include <QObject>
#include <QString>
#include <memory>

// What came of asking for a system-wide key.
enum class HotKeyGrab {
    Grabbed,     // the key is ours: pressing it anywhere on the desktop announces it
    Taken,       // another program holds the key, so it stays theirs
    Unavailable, // this session has no system-wide keys (Wayland, or no display)
};

// System-wide hot keys: keys that reach this program whichever program has the focus. An
// interface, with an X11 implementation (key grabs on the root window), one through the desktop's
// global-shortcuts portal (Wayland desktops that offer it), one for sessions without global keys
// (other Wayland desktops: their own settings bind keys there), and a fake for tests.
class HotKeyRegistry : public QObject {
    Q_OBJECT

public:
    // The registry of this process, made for its platform on first use.
    static HotKeyRegistry& shared();
    static std::unique_ptr<HotKeyRegistry> createForPlatform();

    // False where this session cannot have system-wide keys; unavailableReason() says why.
    virtual bool isAvailable() const = 0;
    virtual QString unavailableReason() const { return {}; }

    // Takes the key for this program. Grabbing a key again is harmless.
    HotKeyGrab grab(const HotKey& key);
    void release(const HotKey& key);
    bool isGrabbed(const HotKey& key) const { return m_keys.contains(key); }
    QList<HotKey> grabbedKeys() const { return m_keys; }

    // While paused no key is held, so every key press reaches the focused program (a shortcut
    // recorder needs the keys). Pauses nest: only the last resume takes the keys back.
    void pause();
    void resume();
    bool isPaused() const { return m_pauseCount > 0; }

Q_SIGNALS:
    void pressed(const HotKey& key);
    // A key that could not be taken back after a pause: another program took it meanwhile.
    void lost(const HotKey& key);

protected:
    HotKeyRegistry() = default;
    virtual HotKeyGrab grabKey(const HotKey& key) = 0;
    virtual void releaseKey(const HotKey& key) = 0;
    // Implementations report a press of a held key here.
    void announcePress(const HotKey& key);

private:
    QList<HotKey> m_keys;
    int m_pauseCount = 0;
};

Q_DECLARE_METATYPE(HotKey)
