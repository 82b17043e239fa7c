/*
 * Asks the session bus's file manager to select a file, or else opens the folder that holds it.
 */
#include "Platform/FileReveal.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

void revealInFileManager(const QString& filePath) {
    const QString fileManager = QStringLiteral("org.freedesktop.FileManager1");
    QDBusConnection bus = QDBusConnection::sessionBus();
    // A file manager that is not running yet still counts if the bus can start it on demand.
    if (bus.isConnected() && bus.interface() &&
        (bus.interface()->isServiceRegistered(fileManager) ||
         bus.interface()->activatableServiceNames().value().contains(fileManager))) {
        QDBusMessage call =
            QDBusMessage::createMethodCall(fileManager, QStringLiteral("/org/freedesktop/FileManager1"),
                                           fileManager, QStringLiteral("ShowItems"));
        call << QStringList{QUrl::fromLocalFile(filePath).toString()} << QString();
        // Sent without waiting for a reply, so a call that fails later does not lead to the folder
        // being opened.
        bus.call(call, QDBus::NoBlock);
        return;
    }
    QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(filePath).absolutePath()));
}
