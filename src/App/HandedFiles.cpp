#include "App/HandedFiles.h"

#include "Document/File/CanvasFile.h"
#include "Platform/InputLimits.h"

#include <QFileInfo>
#include <QImageReader>
#include <QUrl>

namespace {

bool isReadableFile(const QString& path) {
    const QFileInfo file(path);
    if (!file.isAbsolute() || !file.isFile() || !file.isReadable()) {
        return false;
    }
    if (file.suffix().compare(QLatin1String(CanvasFile::fileExtension), Qt::CaseInsensitive) == 0) {
        return file.size() <= InputLimits::maxCanvasFileBytes;
    }
    // Only the header is read here; the picture is decoded within the limits when it is opened.
    QImageReader reader(path);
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
        if (url.isLocalFile()) {
            paths.append(url.toLocalFile());
        }
    }
    return readable(paths);
}
