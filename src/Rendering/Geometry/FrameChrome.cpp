#include "Rendering/Geometry/FrameChrome.h"

#include <QStringList>
#include <algorithm>

QRectF phoneIslandRect(QSizeF outer) {
    const QRectF screen = framedContentRect(FramePreset::iPhone, outer);
    // 8 points below the screen's edge and 24 deep: 32 points of the status bar at full scale.
    const double d = std::min(frameScale(outer.width()), phoneStatusBarShare * screen.width() / 32);
    return QRectF(outer.width() / 2 - 43 * d, screen.top() + 8 * d, 86 * d, 24 * d);
}

std::optional<QRectF> browserTabRect(QSizeF outer) {
    const double s = frameScale(outer.width());
    const double rowMid = frameInsets(FramePreset::browser, outer.width()).top() / 4;
    // After the window buttons (13 + 52 + 8 points at full scale); at most 150 points wide.
    const double left = 73 * s;
    const double width = std::min(150 * s, outer.width() - 13 * s - left);
    if (width < 40 * s)
        return std::nullopt;
    return QRectF(left, rowMid - 11 * s, width, 22 * s);
}

QString browserTabTitle(const QString& address) {
    QString rest = address;
    rest.remove(QStringLiteral("https://"));
    rest.remove(QStringLiteral("http://"));
    const QStringList pieces = rest.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    const QString title = pieces.isEmpty() ? rest : pieces.first();
    return title.isEmpty() ? QStringLiteral("New Tab") : title;
}
