/*
 * Drops the scheme from an address and takes the first non-empty piece between slashes, so
 * "host/docs" gives "host".
 */
#include "Rendering/FrameGeometry.h"

#include <QStringList>

QString browserTabTitle(const QString& address) {
    QString rest = address;
    rest.remove(QStringLiteral("https://"));
    rest.remove(QStringLiteral("http://"));
    const QStringList pieces = rest.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    const QString title = pieces.isEmpty() ? rest : pieces.first();
    return title.isEmpty() ? QStringLiteral("New Tab") : title;
}
