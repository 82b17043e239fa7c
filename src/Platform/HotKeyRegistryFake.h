#pragma once

#include "Platform/HotKeyRegistry.h"

#include <QSet>

// A registry for tests: grabs always succeed except for keys marked as held by another program,
// and `press` plays a key press as if the user pressed it anywhere on the desktop.
class HotKeyRegistryFake : public HotKeyRegistry {
    Q_OBJECT

public:
    explicit HotKeyRegistryFake(bool available = true) : m_available(available) {}

    bool isAvailable() const override { return m_available; }
    QString unavailableReason() const override {
        return m_available ? QString() : QStringLiteral("No system-wide keys in this session.");
    }

    void setTakenByAnotherProgram(const HotKey& key, bool taken = true);
    void press(const HotKey& key) { announcePress(key); }
    int grabCount() const { return m_grabCount; }

protected:
    HotKeyGrab grabKey(const HotKey& key) override;
    void releaseKey(const HotKey&) override {}

private:
    bool m_available;
    QSet<HotKey> m_taken;
    int m_grabCount = 0;
};
