#include "Rendering/FrameGeometry.h"

#include <QStringList>
#include <algorithm>

QMarginsF frameInsets(const FrameChrome& chrome, double width) {
    const double s = frameScale(width);
    return {chrome.side * s, chrome.top * s, chrome.side * s, chrome.bottom * s};
}

QRectF framedContentRect(const FrameChrome& chrome, const QSizeF& outerSize) {
    const double s = frameScale(outerSize.width());
    return {chrome.side * s, chrome.top * s, std::max(1.0, outerSize.width() - 2 * chrome.side * s),
            std::max(1.0, outerSize.height() - (chrome.top + chrome.bottom) * s)};
}

QSizeF frameSizeForContent(const FrameChrome& chrome, const QSizeF& contentSize) {
    const double s = std::clamp(contentSize.width() / (720 - 2 * chrome.side), 0.45, 2.2);
    return {contentSize.width() + 2 * chrome.side * s,
            contentSize.height() + (chrome.top + chrome.bottom) * s};
}

QString browserTabTitle(const QString& address) {
    QString rest = address;
    rest.remove(QStringLiteral("https://"));
    rest.remove(QStringLiteral("http://"));
    const QStringList pieces = rest.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    const QString title = pieces.isEmpty() ? rest : pieces.first();
    return title.isEmpty() ? QStringLiteral("New Tab") : title;
}
