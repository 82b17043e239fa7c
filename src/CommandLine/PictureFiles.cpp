#include "CommandLine/PictureFiles.h"

#include "CommandLine/CLIError.h"
#include "CommandLine/ConsoleOutput.h"
#include "Document/PictureCodec.h"
#include "Platform/InputLimits.h"

#include <QFile>
#include <QFileInfo>

namespace {

[[noreturn]] void unreadable(const QString& path) {
    throw CLIError::unreadable(printableText(QFileInfo(path).absoluteFilePath()));
}

} // namespace

QByteArray readInputFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > InputLimits::maxCanvasFileBytes) {
        unreadable(path);
    }
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError || bytes.size() > InputLimits::maxCanvasFileBytes) {
        unreadable(path);
    }
    return bytes;
}

QImage readPictureFile(const QString& path) {
    const QImage picture = decodePicture(readInputFile(path));
    if (picture.isNull() || picture.width() <= 0) {
        unreadable(path);
    }
    return picture;
}
