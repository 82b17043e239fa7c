#include "CommandLine/PictureFiles.h"

#include "CommandLine/CLIError.h"
#include "CommandLine/ConsoleOutput.h"
#include "Document/PictureCodec.h"
#include "Platform/BoundedFileRead.h"
#include "Platform/InputLimits.h"

#include <QFileInfo>

namespace {

[[noreturn]] void unreadable(const QString& path) {
    throw CLIError::unreadable(printableText(QFileInfo(path).absoluteFilePath()));
}

} // namespace

QByteArray readInputFile(const QString& path) {
    std::optional<QByteArray> bytes = readFileWithin(path, InputLimits::maxCanvasFileBytes);
    if (!bytes) {
        unreadable(path);
    }
    return *std::move(bytes);
}

QImage readPictureFile(const QString& path) {
    const QImage picture = decodePicture(readInputFile(path));
    if (picture.isNull() || picture.width() <= 0) {
        unreadable(path);
    }
    return picture;
}
