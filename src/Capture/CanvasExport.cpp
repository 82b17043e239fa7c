/*
 * Renders the canvas, encodes it and writes the bytes, either to a path the caller names or to a
 * numbered file in the export folder. Both ways share renderAndEncode() and, after a successful
 * write, copyIfWanted(). Failures travel as text in the result, with an empty path.
 */
#include "Capture/CanvasExport.h"

#include "Capture/CapturePreferences.h"
#include "Capture/ExportNaming.h"
#include "Capture/NumberedFile.h"
#include "Document/Document/CanvasDocument.h"
#include "Platform/AtomicFileWrite.h"
#include "Platform/Clipboard.h"

namespace {

struct Encoded {
    // Kept beside the bytes because the clipboard gets the rendered picture and not the encoded
    // file.
    QImage picture;
    QByteArray bytes;
    // Empty means success; callers test this before they use the bytes.
    QString failure;
};

Encoded renderAndEncode(CanvasDocument& document, ExportFormat format, double quality) {
    Encoded encoded;
    encoded.picture = document.renderImage();
    if (encoded.picture.isNull()) {
        encoded.failure = QStringLiteral("The canvas could not be rendered.");
        return encoded;
    }
    const std::optional<QByteArray> bytes = encodeExport(encoded.picture, format, quality);
    if (!bytes) {
        encoded.failure = QStringLiteral("The canvas could not be encoded as ") + exportFormatTitle(format) +
                          QLatin1Char('.');
        return encoded;
    }
    encoded.bytes = *bytes;
    return encoded;
}

void copyIfWanted(const QImage& picture, Clipboard& clipboard) {
    if (preferenceBoolOrDefault(QStringLiteral("vistrola.export.alsoCopies"), false)) {
        ClipboardContent content;
        content.image = picture;
        clipboard.write(content);
    }
}

} // namespace

QString exportFailedTitle() {
    return QStringLiteral("Export failed");
}

ExportResult writeExport(CanvasDocument& document, const QString& path, ExportFormat format, double quality,
                         Clipboard& clipboard) {
    const Encoded encoded = renderAndEncode(document, format, quality);
    if (!encoded.failure.isEmpty()) {
        return {{}, encoded.failure};
    }
    // Nothing has touched the path until here, so a canvas that fails to render or encode leaves
    // an existing file alone.
    if (const std::optional<QString> failure = writeFileAtomically(path, encoded.bytes)) {
        return {{}, *failure};
    }
    copyIfWanted(encoded.picture, clipboard);
    return {path, {}};
}

namespace {

ExportResult writeIntoExportFolder(const QByteArray& bytes, ExportFormat format, const QDateTime& now) {
    // The name is claimed first and filled afterwards, and the claimed path is the one reported to
    // the caller.
    const ClaimedFile claimed = claimNumberedFile(exportFolderPath(), exportFileNameForFormat(format, now));
    if (!claimed.ok()) {
        return {{}, claimed.error};
    }
    if (const std::optional<QString> failure = fillClaimedFile(claimed.path, bytes)) {
        return {{}, *failure};
    }
    return {claimed.path, {}};
}

} // namespace

ExportResult quickExport(CanvasDocument& document, const QDateTime& now, Clipboard& clipboard) {
    if (document.elements().isEmpty()) {
        // An empty canvas gives neither a path nor an error, which sets it apart from a failed
        // export.
        return {};
    }
    // Read once and passed on, so that the encoding and the file name agree on the format.
    const ExportFormat format = exportFormatPreference();
    const Encoded encoded = renderAndEncode(document, format, jpegQualityPreference());
    if (!encoded.failure.isEmpty()) {
        return {{}, encoded.failure};
    }
    const ExportResult written = writeIntoExportFolder(encoded.bytes, format, now);
    // The clipboard is left untouched when the file could not be written.
    if (written.ok()) {
        copyIfWanted(encoded.picture, clipboard);
    }
    return written;
}
