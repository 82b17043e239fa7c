#include "CommandLine/PictureFiles.h"

#include "CommandLine/CLIError.h"
#include "CommandLine/ConsoleOutput.h"
#include "Document/CanvasJson.h"
#include "Document/PictureCodec.h"
#include "Document/PictureDecodeBudget.h"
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
    if (!bytes && QFileInfo(path).size() > InputLimits::maxCanvasFileBytes) {
        throw CLIError::failure(printableText(QFileInfo(path).absoluteFilePath()) +
                                QStringLiteral(" is not read: an input file may hold at most ") +
                                mebibytesText(InputLimits::maxCanvasFileBytes) + QLatin1Char('.'));
    }
    if (!bytes) {
        unreadable(path);
    }
    return *std::move(bytes);
}

QImage readPictureFile(const QString& path, PictureDecodeBudget& budget) {
    const QImage picture = decodePicture(readInputFile(path), &budget);
    if (budget.exceeded()) {
        throw CLIError::failure(
            printableText(QFileInfo(path).absoluteFilePath()) +
            QStringLiteral(" is not read: the pictures of one command may hold at most ") +
            budget.limitText() + QStringLiteral(" together."));
    }
    if (picture.isNull() || picture.width() <= 0) {
        unreadable(path);
    }
    return picture;
}
