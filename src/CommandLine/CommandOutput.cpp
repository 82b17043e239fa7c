#include "CommandLine/CommandOutput.h"

#include "Capture/CapturePreferences.h"
#include "CommandLine/CLIError.h"
#include "CommandLine/ConsoleOutput.h"
#include "CommandLine/DesktopHandOff.h"
#include "CommandLine/OptionReaders.h"
#include "Document/Document/CanvasDocument.h"
#include "Document/File/CanvasFile.h"
#include "Document/File/CanvasFileError.h"
#include "Platform/AtomicFileWrite.h"
#include "Rendering/Caches/MemoryPressureWatch.h"
#include "Rendering/CanvasRenderer.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace {

constexpr double defaultQuality = 0.9;

QString joined(const QList<ExportFormat>& formats, QString (*text)(ExportFormat)) {
    QStringList words;
    for (ExportFormat format : formats) {
        words.append(text(format));
    }
    return words.join(QStringLiteral(", "));
}

// The extension after the last dot of the file name; none for "out" or a name that only starts
// with a dot.
QString pathExtension(const QString& path) {
    const QString name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot > 0 ? name.mid(dot + 1) : QString();
}

QString withHomeExpanded(const QString& path) {
    if (path == QLatin1String("~") || path.startsWith(QLatin1String("~/"))) {
        return QDir::homePath() + path.mid(1);
    }
    return path;
}

// The file a write to `absolutePath` lands in, however it is written: symbolic links followed to
// their final target even where that does not exist yet, "." and ".." resolved.
QString resolvedPath(const QString& absolutePath) {
    constexpr int maxLinkHops = 40; // as the kernel's own limit
    QString path = QDir::cleanPath(absolutePath);
    for (int hop = 0; hop < maxLinkHops; ++hop) {
        const QFileInfo info(path);
        if (info.exists()) {
            return info.canonicalFilePath();
        }
        if (!info.isSymLink()) {
            break;
        }
        path = QDir::cleanPath(info.symLinkTarget());
    }
    const QFileInfo info(path);
    const QFileInfo folder(info.absolutePath());
    const QString folderPath =
        folder.exists() ? folder.canonicalFilePath() : QDir::cleanPath(info.absolutePath());
    return folderPath + QLatin1Char('/') + info.fileName();
}

// "2560×1600 PNG": the picture's pixels and its format, as the report lines give them.
QString sizeAndTitle(const QImage& picture, ExportFormat format) {
    return QStringLiteral("%1×%2 ").arg(picture.width()).arg(picture.height()) + exportFormatTitle(format);
}

[[noreturn]] void cannotWrite(const QString& path, const QString& reason) {
    throw CLIError::failure(QStringLiteral("Could not write ") + printableText(path) + QStringLiteral(": ") +
                            reason + QLatin1Char('.'));
}

} // namespace

ExportFormat resolveOutputFormat(const ParsedArguments& arguments, const std::optional<QString>& output) {
    if (output && *output != QLatin1String("-")) {
        if (const std::optional<ExportFormat> format =
                exportFormatFromFileExtension(pathExtension(*output))) {
            return *format;
        }
    }
    const std::optional<QString> text = stringOption(QStringLiteral("format"), arguments);
    if (!text) {
        return ExportFormat::png;
    }
    std::optional<ExportFormat> format = exportFormatFromFileExtension(*text);
    if (!format) {
        format = exportFormatFromRawValue(text->toLower());
    }
    const QList<ExportFormat> writable = writableExportFormats();
    if (!format) {
        throw CLIError::badValue(QStringLiteral("--format"), *text,
                                 joined(writable, exportFormatFileExtension));
    }
    if (!writable.contains(*format)) {
        throw CLIError::usage(QStringLiteral("This computer cannot write ") + exportFormatTitle(*format) +
                              QStringLiteral(". Available: ") + joined(writable, exportFormatTitle) +
                              QLatin1Char('.'));
    }
    return *format;
}

CommandOutput readCommandOutput(const ParsedArguments& arguments, const QString& baseName, bool forCanvas) {
    CommandOutput output;
    const std::optional<QString> target = stringOption(QStringLiteral("output"), arguments);
    output.format = resolveOutputFormat(arguments, target);
    output.quality = doubleOption(QStringLiteral("quality"), arguments).value_or(defaultQuality);
    if (forCanvas) {
        const std::optional<double> scale = doubleOption(QStringLiteral("scale"), arguments);
        output.scale =
            std::clamp(scale.value_or(exportScalePreference()), minimumExportScale, maximumExportScale);
        if (const std::optional<QString> save = stringOption(QStringLiteral("save"), arguments)) {
            // As given: relative to the current folder, no "~", no extension added.
            output.savePath = QFileInfo(*save).absoluteFilePath();
        }
    }
    output.copy = arguments.flags.contains(QStringLiteral("copy"));
    output.open = arguments.flags.contains(QStringLiteral("open"));
    output.quiet = arguments.flags.contains(QStringLiteral("quiet"));

    if (target && *target != QLatin1String("-")) {
        QString path = QFileInfo(withHomeExpanded(*target)).absoluteFilePath();
        if (QFileInfo(path).isDir()) {
            path =
                QDir(path).filePath(baseName + QLatin1Char('.') + exportFormatFileExtension(output.format));
        }
        output.path = path;
    }

    if (!output.path && standardOutputIsTerminal()) {
        // A person at a terminal who asked for the clipboard has what they asked for without the
        // bytes; anyone else is told in one line what to do instead.
        if (!output.copy) {
            throw CLIError::plainUsage(QStringLiteral(
                "Picture bytes are not written to a terminal. Name a file with -o (as in -o out.png), "
                "send standard output to a file or a pipe, or add --copy for the clipboard."));
        }
        output.clipboardOnly = true;
    }
    if (output.path && output.savePath && resolvedPath(*output.path) == resolvedPath(*output.savePath)) {
        throw CLIError::usage(QStringLiteral("--save and --output name the same file, ") +
                              printableText(*output.path) +
                              QStringLiteral("; give the canvas file a name of its own."));
    }
    if (output.copy) {
        if (const std::optional<QString> reason = clipboardUnavailableReason()) {
            throw CLIError::failure(QStringLiteral("--copy cannot work here: ") + *reason + QLatin1Char('.'));
        }
    }
    if (output.open && output.path) {
        if (const std::optional<QString> reason = openerUnavailableReason()) {
            throw CLIError::failure(QStringLiteral("--open cannot work here: ") + *reason + QLatin1Char('.'));
        }
    }
    return output;
}

void exportComposedCanvas(CanvasDocument& document, const CommandOutput& output) {
    if (output.savePath) {
        QByteArray bytes;
        try {
            bytes = document.canvasFile().jsonData();
        } catch (const CanvasFileError& error) {
            throw CLIError::failure(error.message());
        }
        if (const std::optional<QString> error = writeFileAtomically(*output.savePath, bytes)) {
            cannotWrite(*output.savePath, *error);
        }
        if (!output.quiet) {
            printErrorLine(QStringLiteral("Saved ") + printableText(QFileInfo(*output.savePath).fileName()));
        }
    }
    // Canvas files may hold sides far beyond what can be drawn, and a large picture may not fit in
    // memory: either is refused with the renderer's reason.
    QImage picture;
    try {
        picture = renderCanvasImage(document.elements(), document.settings(), output.scale);
    } catch (const CanvasRenderError& error) {
        throw CLIError::renderFailed(error.message());
    }
    // Nothing is drawn again: what the render kept for a next one (the picture's shadow among
    // it) goes back to the system before the encoding, the command's largest moment.
    MemoryPressureWatch::shared().purge(true);
    writeCommandOutput(picture, output);
}

void writeCommandOutput(const QImage& picture, const CommandOutput& output) {
    // The clipboard takes a PNG: with the clipboard alone, no other format is made.
    const ExportFormat format = output.clipboardOnly ? ExportFormat::png : output.format;
    const std::optional<QByteArray> bytes = encodeExport(picture, format, output.quality);
    if (!bytes) {
        throw CLIError::encodeFailed(exportFormatTitle(format));
    }
    if (output.copy) {
        const std::optional<QByteArray> png =
            format == ExportFormat::png ? bytes : encodeExport(picture, ExportFormat::png, 1);
        const std::optional<QString> error =
            png ? copyPictureToClipboard(*png)
                : std::optional<QString>(QStringLiteral("it could not be encoded"));
        if (error) {
            throw CLIError::failure(QStringLiteral("The picture could not be copied: ") + *error +
                                    QLatin1Char('.'));
        }
    }
    if (output.clipboardOnly) {
        if (!output.quiet) {
            printErrorLine(QStringLiteral("Copied to the clipboard — ") + sizeAndTitle(picture, format) +
                           QStringLiteral(". Picture bytes are not written to a terminal; -o names a file."));
        }
        return;
    }
    if (!output.path) {
        writeStandardOutput(*bytes);
        return;
    }
    if (const std::optional<QString> error = writeFileAtomically(*output.path, *bytes)) {
        cannotWrite(*output.path, *error);
    }
    if (output.open) {
        if (const std::optional<QString> error = openWithDefaultProgram(*output.path)) {
            throw CLIError::failure(QStringLiteral("Could not open ") + printableText(*output.path) +
                                    QStringLiteral(": ") + *error + QLatin1Char('.'));
        }
    }
    if (!output.quiet) {
        printErrorLine(QStringLiteral("Wrote ") + printableText(*output.path) + QStringLiteral(" — ") +
                       sizeAndTitle(picture, output.format));
    }
}
