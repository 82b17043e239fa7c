/*
 * Picks out the handed files that the program can open, at two depths: readable looks at paths,
 * sizes and picture headers, while opensAny decodes pictures in full. Addresses become paths first
 * and then pass the same checks.
 */
#include "App/HandedFiles.h"

#include "Document/File/CanvasFile.h"
#include "Document/File/PictureCodec.h"
#include "Platform/BoundedFileRead.h"
#include "Platform/InputLimits.h"

#include <QFileInfo>
#include <QImageReader>
#include <QUrl>
#include <algorithm>

namespace {

bool namesCanvasFile(const QFileInfo& file) {
    return file.suffix().compare(QLatin1String(CanvasFile::fileExtension), Qt::CaseInsensitive) == 0;
}

bool isReadableFile(const QString& path) {
    const QFileInfo file(path);
    if (!file.isAbsolute() || !file.isFile() || !file.isReadable()) {
        return false;
    }
    if (namesCanvasFile(file)) {
        // A canvas is judged by its suffix and size alone; its contents are not read here.
        return file.size() <= InputLimits::maxCanvasFileBytes;
    }
    // Only the header is read here; the picture is decoded within the limits when it is opened.
    QImageReader reader(path);
    // Size is tested first, so an oversized picture is turned down before canRead looks at its
    // header.
    return file.size() <= InputLimits::maxPictureFileBytes && reader.canRead();
}

} // namespace

QStringList HandedFiles::readable(const QStringList& paths) {
    QStringList readable;
    for (const QString& path : paths) {
        if (isReadableFile(path)) {
            readable.append(path);
        }
    }
    return readable;
}

QStringList HandedFiles::readableAddresses(const QStringList& addresses) {
    QStringList paths;
    for (const QString& address : addresses) {
        const QUrl url(address);
        // Addresses that are not local files are dropped silently.
        if (url.isLocalFile()) {
            paths.append(url.toLocalFile());
        }
    }
    return readable(paths);
}

bool HandedFiles::opensAny(const QStringList& readable) {
    return std::any_of(readable.begin(), readable.end(), [](const QString& path) {
        if (namesCanvasFile(QFileInfo(path))) {
            return true;
        }
        // A header can read well while the picture data is broken, so only a full decode counts.
        // The search ends at the first path that opens.
        const std::optional<QByteArray> bytes = readFileWithin(path, InputLimits::maxPictureFileBytes);
        return bytes && !decodePicture(*bytes).isNull();
    });
}
