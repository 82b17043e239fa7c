/*
 * Reconciles file names typed or chosen for an export with the export formats. Both directions
 * split off the extension by one rule: a picked format replaces the typed extension, while a
 * confirmed path's extension picks the format.
 */
#include "Capture/ExportNaming.h"

#include "Document/Document/PreferenceDefaults.h"

#include <QFileInfo>

namespace {

// The text after the last dot of the file name, unless the dot opens the name.
QString extensionOf(const QString& path) {
    // Dropping the folders first keeps a dot in a folder name from counting: "a.b/Shot" has no
    // extension.
    const QString name = QFileInfo(path).fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot > 0 ? name.mid(dot + 1) : QString();
}

} // namespace

QString exportNameForFormat(const QString& typedName, ExportFormat format) {
    QString base = typedName;
    const QString extension = extensionOf(typedName);
    if (!extension.isEmpty()) {
        // The extra one is the dot: "Shot.jpg" becomes "Shot", then "Shot.webp" for WebP.
        base.chop(extension.size() + 1);
    }
    if (base.isEmpty()) {
        base = exportBaseName();
    }
    return base + QLatin1Char('.') + exportFormatFileExtension(format);
}

QList<ExportFormat> exportFormatsLeadingWith(ExportFormat chosen) {
    // The chosen format leads even when it is not writable here.
    QList<ExportFormat> formats{chosen};
    for (const ExportFormat format : writableExportFormats()) {
        if (format != chosen) {
            formats.append(format);
        }
    }
    return formats;
}

ExportTarget exportTargetForChosenPath(const QString& chosenPath, ExportFormat panelFormat) {
    const QString extension = extensionOf(chosenPath);
    if (const std::optional<ExportFormat> named = exportFormatFromFileExtension(extension)) {
        return {chosenPath, *named};
    }
    // Appended, not replaced: "Shot.v2" with PNG becomes "Shot.v2.png".
    return {chosenPath + QLatin1Char('.') + exportFormatFileExtension(panelFormat), panelFormat};
}
