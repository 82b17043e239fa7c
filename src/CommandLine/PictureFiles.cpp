#include "CommandLine/PictureFiles.h"

#include "CommandLine/CLIError.h"
#include "CommandLine/ConsoleOutput.h"
#include "Document/File/CanvasJson.h"
#include "Document/File/PictureCodec.h"
#include "Document/File/PictureDecodeBudget.h"
#include "Platform/BoundedFileRead.h"
#include "Platform/InputLimits.h"

#include <QFileInfo>

namespace {

[[noreturn]] void unreadable(const QString& path) {
    throw CLIError::unreadable(printableText(QFileInfo(path).absoluteFilePath()));
}

} // namespace

QByteArray readInputFile(const QString& path) {
    // A pipe or device is read too (a shell's `<(...)`), within the same limit.
    FileReadRefusal refusal = FileReadRefusal::unreadable;
    std::optional<QByteArray> bytes = readFileOrStreamWithin(path, InputLimits::maxCanvasFileBytes, &refusal);
    if (!bytes && refusal == FileReadRefusal::tooLarge) {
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
    bool damaged = false;
    const QImage picture = decodePicture(readInputFile(path), &budget, &damaged);
    const QString shownPath = printableText(QFileInfo(path).absoluteFilePath());
    if (budget.exceeded()) {
        throw CLIError::failure(
            shownPath + QStringLiteral(" is not read: the pictures of one command may hold at most ") +
            budget.limitText() + QStringLiteral(" together."));
    }
    if (damaged && picture.isNull()) {
        throw CLIError::failure(shownPath +
                                QStringLiteral(" is damaged: nothing usable could be read from it."));
    }
    if (damaged) {
        printErrorLine(QStringLiteral("vistrola: warning: ") + shownPath +
                       QStringLiteral(" is damaged: only part of it could be read."));
    }
    if (picture.isNull() || picture.width() <= 0) {
        unreadable(path);
    }
    return picture;
}
