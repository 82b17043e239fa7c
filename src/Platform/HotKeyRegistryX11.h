#pragma once

#include "Platform/HotKeyRegistry.h"

#include <QAbstractNativeEventFilter>

struct xcb_connection_t;

// System-wide keys on X11: passive key grabs on the root window through Qt's own X connection.
// Each key is grabbed four times, with and without Caps Lock and Num Lock, so the lock keys never
// make a hot key miss. X allows one grab of a combination per display: when another client holds
// it the server answers BadAccess, and the key is reported as taken.
class HotKeyRegistryX11 : public HotKeyRegistry, private QAbstractNativeEventFilter {
    Q_OBJECT

public:
    HotKeyRegistryX11();
    ~HotKeyRegistryX11() override;

    bool isAvailable() const override { return m_connection != nullptr; }

    // The X modifier mask of a key's modifiers (without the lock variants).
    static quint16 xModifiers(Qt::KeyboardModifiers modifiers);

protected:
    HotKeyGrab grabKey(const HotKey& key) override;
    void releaseKey(const HotKey& key) override;

private:
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

    xcb_connection_t* m_connection = nullptr;
    quint32 m_root = 0;
};
