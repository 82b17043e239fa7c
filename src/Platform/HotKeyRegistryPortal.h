#pragma once

#include "Platform/HotKeyRegistry.h"

#include <QDBusConnection>
#include <QDBusObjectPath>
#include <QVariantMap>
#include <functional>

// System-wide keys through the desktop's global-shortcuts portal
// (org.freedesktop.portal.GlobalShortcuts on the session bus), the way a program may have them
// under Wayland where the desktop offers it (KDE Plasma). One portal session is made on the first
// grab; each key is bound once, under an id of its own, with the key as the preferred trigger
// (the desktop may ask the user, or let them choose another key in its own settings). The portal
// cannot unbind a key: a released or paused key stays bound and its activations are ignored. A
// bind the desktop refuses loses its keys (`lost`).
class HotKeyRegistryPortal : public HotKeyRegistry {
    Q_OBJECT

public:
    explicit HotKeyRegistryPortal(QDBusConnection bus = QDBusConnection::sessionBus());

    // Whether the bus has a portal that offers global shortcuts.
    static bool isOffered(const QDBusConnection& bus);

    bool isAvailable() const override { return m_bus.isConnected(); }

    // The shortcut's id in the portal session: "key-<keycode>-<modifiers>".
    static QString shortcutId(const HotKey& key);
    // The key as the portal's desktops write triggers, "CTRL+SHIFT+4" (modifiers, then the key's
    // name in a US layout); empty for a key with no name here.
    static QString preferredTrigger(const HotKey& key);

    static constexpr const char* shortcutsInterface = "org.freedesktop.portal.GlobalShortcuts";

protected:
    HotKeyGrab grabKey(const HotKey& key) override;
    void releaseKey(const HotKey& key) override;

private Q_SLOTS:
    void sessionCreated(uint response, const QVariantMap& results);
    void shortcutsBound(uint response, const QVariantMap& results);
    void activated(const QDBusObjectPath& session, const QString& shortcut, qulonglong timestamp,
                   const QVariantMap& options);

private:
    void createSession();
    void bindWaitingKeys();
    QString listenForResponse(const QString& token, const char* slot);
    // Sends `call`; `refused` runs when the call itself fails.
    void whenRefused(const QDBusMessage& call, std::function<void()> refused);

    QDBusConnection m_bus;
    QString m_session;
    bool m_creatingSession = false;
    QString m_sessionRequest;
    QString m_bindRequest;   // the bind under way, if any
    QList<HotKey> m_bound;   // bound in the session, or in the bind under way
    QList<HotKey> m_binding; // in the bind under way
    QList<HotKey> m_waiting; // for the session or for the bind under way
    QList<HotKey> m_held;    // grabbed and not released: their activations are announced
};
