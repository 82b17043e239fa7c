#pragma once

#include <QProcess>
#include <QString>

// The desktop's accessibility bus on the test's private session bus, as a desktop session starts
// it: the bus launcher, which runs the accessibility bus itself, and the registry that screen
// readers ask for the running programs. Programs started afterwards with
// QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 show their controls there. Everything ends with this object.
class AccessibilityBus {
public:
    AccessibilityBus() = default;
    ~AccessibilityBus();
    AccessibilityBus(const AccessibilityBus&) = delete;
    AccessibilityBus& operator=(const AccessibilityBus&) = delete;

    // Starts both on the session bus of DBUS_SESSION_BUS_ADDRESS and waits until the registry
    // answers. Returns false with a reason in errorText() when either does not come up.
    bool start();
    // Ends the registry and the launcher, and waits until the accessibility bus is gone.
    void stop();
    // Whether a program can still reach the accessibility bus.
    bool isReachable() const;

    QString address() const { return m_address; }
    QString errorText() const { return m_error; }

private:
    QProcess m_launcher;
    QProcess m_registry;
    QString m_address;
    QString m_error;
};
