/*
 * Picks the hot key implementation for this process and keeps the list of keys the program wants.
 * Callers go through grab and release, which change that list and pass the work to grabKey and
 * releaseKey of the chosen class. A pause hands the listed keys back but keeps the list, so that
 * the last resume can ask for them again. Presses come the other way through announcePress, which
 * checks them against the same list and the pause count.
 */
#include "Platform/HotKeyRegistry.h"

#include "Platform/HotKeyRegistryPortal.h"
#include "Platform/HotKeyRegistryX11.h"

#include <QGuiApplication>

namespace {

// Sessions without global key grabs: Wayland, or a program without a display.
class UnavailableHotKeyRegistry : public HotKeyRegistry {
public:
    explicit UnavailableHotKeyRegistry(QString reason) : m_reason(std::move(reason)) {}
    bool isAvailable() const override { return false; }
    QString unavailableReason() const override { return m_reason; }

protected:
    HotKeyGrab grabKey(const HotKey&) override { return HotKeyGrab::Unavailable; }
    void releaseKey(const HotKey&) override {}

private:
    QString m_reason;
};

} // namespace

HotKeyRegistry& HotKeyRegistry::shared() {
    // Made once and kept, so a first call before the QGuiApplication exists sees an empty platform
    // name and cannot get the X11 registry.
    static std::unique_ptr<HotKeyRegistry> registry = createForPlatform();
    return *registry;
}

std::unique_ptr<HotKeyRegistry> HotKeyRegistry::createForPlatform() {
    const QString platform = qGuiApp ? QGuiApplication::platformName() : QString();
    if (platform == QLatin1String("xcb")) {
        auto registry = std::make_unique<HotKeyRegistryX11>();
        if (registry->isAvailable()) {
            return registry;
        }
    }
    // The variable also catches a program in a Wayland session whose Qt platform is not a Wayland
    // one; an X11 registry that works has already been returned above.
    if (platform.startsWith(QLatin1String("wayland")) || qEnvironmentVariableIsSet("WAYLAND_DISPLAY")) {
        if (HotKeyRegistryPortal::isOffered(QDBusConnection::sessionBus())) {
            return std::make_unique<HotKeyRegistryPortal>();
        }
        return std::make_unique<UnavailableHotKeyRegistry>(QStringLiteral(
            "This desktop gives programs no system-wide keys: bind “vistrola --capture=area”, “vistrola "
            "--capture=window” and “vistrola --capture=screen” in your desktop's keyboard settings "
            "instead."));
    }
    return std::make_unique<UnavailableHotKeyRegistry>(
        QStringLiteral("System-wide keys need an X11 display, and this program has none."));
}

HotKeyGrab HotKeyRegistry::grab(const HotKey& key) {
    if (!isAvailable()) {
        return HotKeyGrab::Unavailable;
    }
    // Grabs are not counted: after two grabs of one key a single release gives it up.
    if (m_keys.contains(key)) {
        return HotKeyGrab::Grabbed;
    }
    if (isPaused()) {
        // Taken for real on resume; a refusal then is announced through `lost`.
        m_keys.append(key);
        return HotKeyGrab::Grabbed;
    }
    const HotKeyGrab result = grabKey(key);
    if (result == HotKeyGrab::Grabbed) {
        m_keys.append(key);
    }
    return result;
}

void HotKeyRegistry::release(const HotKey& key) {
    if (!m_keys.removeOne(key)) {
        return;
    }
    // During a pause the key has already been handed back, so leaving the list is enough to keep
    // resume from taking it.
    if (!isPaused()) {
        releaseKey(key);
    }
}

void HotKeyRegistry::pause() {
    if (m_pauseCount++ == 0) {
        for (const HotKey& key : std::as_const(m_keys)) {
            releaseKey(key);
        }
    }
}

void HotKeyRegistry::resume() {
    // A resume without a pause is ignored, which keeps the count from going negative. After two
    // pauses the first resume lowers it from 2 to 1 and returns; the second reaches 0 and takes
    // the keys.
    if (m_pauseCount == 0 || --m_pauseCount > 0) {
        return;
    }
    // Iterates over a copy, as refused keys leave m_keys inside the loop and a slot on `lost` may
    // grab or release.
    const QList<HotKey> wanted = m_keys;
    for (const HotKey& key : wanted) {
        if (grabKey(key) != HotKeyGrab::Grabbed) {
            m_keys.removeOne(key);
            Q_EMIT lost(key);
        }
    }
}

void HotKeyRegistry::announcePress(const HotKey& key) {
    if (!isPaused() && m_keys.contains(key)) {
        Q_EMIT pressed(key);
    }
}
