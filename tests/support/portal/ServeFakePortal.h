#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QObject>
#include <QSocketNotifier>
#include <cstdio>
#include <functional>
#include <unistd.h>

// Runs a fake portal: `portal` owns org.freedesktop.portal.Desktop on the session bus, whose
// address goes out on the first line of standard output; each line read on standard input goes to
// `onLine`, which has done what the line asks when "done" goes out on standard output, and the fake
// ends when its input closes, so a test that goes never leaves it behind.
inline int serveFakePortal(QObject& portal, const std::function<void(const QByteArray&)>& onLine = {}) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.registerObject(QStringLiteral("/org/freedesktop/portal/desktop"), &portal,
                            QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllProperties) ||
        !bus.registerService(QStringLiteral("org.freedesktop.portal.Desktop"))) {
        std::fprintf(stderr, "fake portal: could not take the portal's name\n");
        return 1;
    }
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QByteArray pending;
    QObject::connect(&input, &QSocketNotifier::activated, &portal, [&pending, &onLine] {
        char byte = 0;
        if (::read(STDIN_FILENO, &byte, 1) <= 0) {
            QCoreApplication::quit();
        } else if (byte != '\n') {
            pending += byte;
        } else {
            if (onLine) {
                onLine(std::exchange(pending, {}));
            }
            std::printf("done\n");
            std::fflush(stdout);
        }
    });
    std::printf("%s\n", qgetenv("DBUS_SESSION_BUS_ADDRESS").constData());
    std::fflush(stdout);
    return QCoreApplication::exec();
}
