/*
 * Turns the MIME types from importableImageMimeTypes() into two texts, one of file name patterns
 * and one of titles, both in the order of that list.
 */
#include "Document/File/ImportableImageNames.h"

#include "Document/File/CanvasFile.h"

#include <QMimeDatabase>
#include <QStringList>

namespace {

QString typeTitle(const QString& mimeType) {
    static const QList<std::pair<QString, QString>> titles{
        {QStringLiteral("image/png"), QStringLiteral("PNG")},
        {QStringLiteral("image/jpeg"), QStringLiteral("JPEG")},
        {QStringLiteral("image/tiff"), QStringLiteral("TIFF")},
        {QStringLiteral("image/gif"), QStringLiteral("GIF")},
        {QStringLiteral("image/heic"), QStringLiteral("HEIC")},
        {QStringLiteral("image/webp"), QStringLiteral("WebP")},
        {QStringLiteral("image/bmp"), QStringLiteral("BMP")},
    };
    for (const auto& [type, title] : titles) {
        if (type == mimeType) {
            return title;
        }
    }
    // A type that is not in the table goes by its subtype in capitals: "image/avif" would give
    // "AVIF".
    return mimeType.section(QLatin1Char('/'), 1).toUpper();
}

} // namespace

QString importableImageNamePatterns() {
    const QMimeDatabase types;
    QStringList patterns;
    for (const QString& name : importableImageMimeTypes()) {
        for (const QString& pattern : types.mimeTypeForName(name).globPatterns()) {
            // A pattern that several types share goes in once, at its first place.
            if (!patterns.contains(pattern)) {
                patterns.append(pattern);
            }
        }
    }
    return patterns.join(QLatin1Char(' '));
}

QString importableImageTypeTitles() {
    QStringList titles;
    for (const QString& name : importableImageMimeTypes()) {
        titles.append(typeTitle(name));
    }
    // takeLast below needs a list that is not empty. Here no titles give an empty text and a
    // single one stands alone, without "or".
    if (titles.size() < 2) {
        return titles.join(QString());
    }
    const QString last = titles.takeLast();
    return titles.join(QStringLiteral(", ")) + QStringLiteral(" or ") + last;
}
