#pragma once

#include <QDBusConnection>
#include <QString>

// Where the desktop portal puts the object of a request or session made with `token`: it names it
// after the caller's unique bus name (":1.42" becomes "1_42") and the token, so the answer can be
// listened for before the request is made. `kind` is "request" or "session".
inline QString portalObjectPath(const QDBusConnection& bus, const QString& token,
                                const QString& kind = QStringLiteral("request")) {
    QString sender = bus.baseService();
    if (sender.startsWith(QLatin1Char(':'))) {
        sender.remove(0, 1);
    }
    sender.replace(QLatin1Char('.'), QLatin1Char('_'));
    return QStringLiteral("/org/freedesktop/portal/desktop/%1/%2/%3").arg(kind, sender, token);
}
