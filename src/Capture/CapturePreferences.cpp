/*
 * Turns stored preference text and numbers into typed capture and export settings, and back into
 * text for storage. Enum choices go through string tables indexed by enumerator value, so table
 * order and enum order must agree. Readers ask the shared preference store on each call and keep
 * no copy, so a changed or removed key shows at the next read. Numbers are clamped after reading,
 * and the export folder is checked on disk before it is returned.
 */
#include "Capture/CapturePreferences.h"

#include "Document/Document/PreferenceDefaults.h"
#include "Platform/Preferences.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <algorithm>

namespace {

Preferences& store() {
    return Preferences::shared();
}

// The matching index becomes the enumerator, so a table must list its strings in declaration
// order, without gaps. "clipboard" sits at index 2 of the destination table and gives
// CaptureDestination::clipboard. The comparison is case-sensitive: "Clipboard" gives nothing.
template <typename Enum, std::size_t count>
std::optional<Enum> fromRawValue(const char* const (&rawValues)[count], const QString& text) {
    for (std::size_t index = 0; index < count; ++index) {
        if (text == QLatin1String(rawValues[index])) {
            return static_cast<Enum>(index);
        }
    }
    return std::nullopt;
}

// These strings are what stored preferences are matched against: rewording one makes values
// already stored unknown, and readers then fall back. The kind strings also end the per-kind
// destination keys.
const char* const captureKindRawValues[] = {"area", "window", "screen"};
const char* const destinationRawValues[] = {"editor", "quickShare", "clipboard", "file"};
const char* const exportFolderRawValues[] = {"desktop", "downloads", "pictures", "custom"};

std::optional<QString> firstStandardFolder(QStandardPaths::StandardLocation location) {
    // Qt lists the writable location first, so the first entry is the user's own folder. It may
    // not exist on disk; exportFolderPath checks that.
    const QStringList folders = QStandardPaths::standardLocations(location);
    if (folders.isEmpty() || folders.first().isEmpty()) {
        return std::nullopt;
    }
    return folders.first();
}

} // namespace

const QList<CaptureKind>& allCaptureKinds() {
    static const QList<CaptureKind> kinds{CaptureKind::area, CaptureKind::window, CaptureKind::screen};
    return kinds;
}

// Indexes the table without a bounds check, so the kind must be a declared enumerator.
QString captureKindRawValue(CaptureKind kind) {
    return QString::fromLatin1(captureKindRawValues[static_cast<int>(kind)]);
}

std::optional<CaptureKind> captureKindFromRawValue(const QString& text) {
    return fromRawValue<CaptureKind>(captureKindRawValues, text);
}

const QList<CaptureDestination>& allCaptureDestinations() {
    static const QList<CaptureDestination> destinations{
        CaptureDestination::editor, CaptureDestination::quickShare, CaptureDestination::clipboard,
        CaptureDestination::file};
    return destinations;
}

QString captureDestinationRawValue(CaptureDestination destination) {
    return QString::fromLatin1(destinationRawValues[static_cast<int>(destination)]);
}

std::optional<CaptureDestination> captureDestinationFromRawValue(const QString& text) {
    return fromRawValue<CaptureDestination>(destinationRawValues, text);
}

const QList<ExportFolder>& allExportFolders() {
    static const QList<ExportFolder> folders{ExportFolder::desktop, ExportFolder::downloads,
                                             ExportFolder::pictures, ExportFolder::custom};
    return folders;
}

QString exportFolderRawValue(ExportFolder folder) {
    return QString::fromLatin1(exportFolderRawValues[static_cast<int>(folder)]);
}

std::optional<ExportFolder> exportFolderFromRawValue(const QString& text) {
    return fromRawValue<ExportFolder>(exportFolderRawValues, text);
}

std::optional<QString> exportFolderDirectory(ExportFolder folder) {
    switch (folder) {
    case ExportFolder::desktop:
        return firstStandardFolder(QStandardPaths::DesktopLocation);
    case ExportFolder::downloads:
        return firstStandardFolder(QStandardPaths::DownloadLocation);
    case ExportFolder::pictures:
        return firstStandardFolder(QStandardPaths::PicturesLocation);
    // A custom folder has no system location; its path is stored under a key of its own, which
    // exportFolderPath reads.
    case ExportFolder::custom:
        break;
    }
    return std::nullopt;
}

bool preferenceBoolOrDefault(const QString& key, bool fallback) {
    return store().boolValue(key, fallback);
}

CaptureDestination destinationPreference() {
    const std::optional<QString> text = store().stringValue(QStringLiteral("vistrola.capture.destination"));
    return text ? captureDestinationFromRawValue(*text).value_or(CaptureDestination::editor)
                : CaptureDestination::editor;
}

// For CaptureKind::area this reads "vistrola.capture.destination.area". It does not fall back to
// destinationPreference, so a caller can tell a missing override from a chosen editor.
std::optional<CaptureDestination> destinationOverride(CaptureKind kind) {
    const std::optional<QString> text =
        store().stringValue(QStringLiteral("vistrola.capture.destination.") + captureKindRawValue(kind));
    return text ? captureDestinationFromRawValue(*text) : std::nullopt;
}

ExportFormat exportFormatPreference() {
    return effectiveExportFormat(store().stringValue(QStringLiteral("vistrola.export.format")));
}

ExportFormat effectiveExportFormat(const std::optional<QString>& stored) {
    const std::optional<ExportFormat> format = stored ? exportFormatFromRawValue(*stored) : std::nullopt;
    // Being known is not enough: a stored "webp" gives PNG where Qt has no WebP writer. The stored
    // text stays as it is, so WebP returns once a writer is there.
    return format && exportFormatIsWritable(*format) ? *format : ExportFormat::png;
}

double jpegQualityPreference() {
    // Out-of-range numbers move to the nearest limit rather than to the default: a stored 0.02
    // reads as 0.1, and 3 as 1.0.
    return std::clamp(store().doubleValue(QStringLiteral("vistrola.export.jpegQuality"), 0.85), 0.1, 1.0);
}

ExportFolder exportFolderPreference() {
    const std::optional<QString> text = store().stringValue(QStringLiteral("vistrola.export.folder"));
    return text ? exportFolderFromRawValue(*text).value_or(ExportFolder::desktop) : ExportFolder::desktop;
}

QString exportFileNameForFormat(ExportFormat format, const QDateTime& date) {
    return exportFileNameWithExtension(date, exportFormatFileExtension(format));
}

// Tests the folders at each call and creates none, so a folder deleted since the last export is
// passed over while the preference keeps its value.
QString exportFolderPath() {
    const ExportFolder choice = exportFolderPreference();
    if (choice == ExportFolder::custom) {
        // Only a folder: a path naming a file would make every write into it fail.
        if (const auto custom = store().stringValue(QStringLiteral("vistrola.export.customFolder"));
            custom && !custom->isEmpty() && QFileInfo(*custom).isDir()) {
            return *custom;
        }
    }
    // For a custom choice whose folder failed the test above, exportFolderDirectory gives nothing,
    // and control goes on to the Desktop.
    if (const std::optional<QString> folder = exportFolderDirectory(choice);
        folder && QFileInfo(*folder).isDir()) {
        return *folder;
    }
    if (const std::optional<QString> desktop = exportFolderDirectory(ExportFolder::desktop);
        desktop && QFileInfo(*desktop).isDir()) {
        return *desktop;
    }
    return QDir::homePath();
}

double exportScalePreference() {
    // A stored 8 reads as 4, and 0.5 as 1.
    return std::clamp(store().doubleValue(QStringLiteral("vistrola.export.scale"), 2.0), minimumExportScale,
                      maximumExportScale);
}

double subjectMarginPreference() {
    return std::clamp(store().doubleValue(QStringLiteral("vistrola.capture.subjectMargin"), 0.1), 0.0, 0.3);
}

const QStringList& capturePreferenceKeys() {
    static const QStringList keys = [] {
        QStringList list;
        // The per-kind keys are built from the same prefix and raw values as in
        // destinationOverride; the two must change together, or a reset would leave overrides
        // behind.
        for (CaptureKind kind : allCaptureKinds()) {
            list.append(QStringLiteral("vistrola.capture.destination.") + captureKindRawValue(kind));
        }
        list << QStringLiteral("vistrola.menuBar.showStatusItem")
             << QStringLiteral("vistrola.menuBar.hideDockIcon")
             << QStringLiteral("vistrola.menuBar.launchAtLogin")
             << QStringLiteral("vistrola.capture.autoCopy") << QStringLiteral("vistrola.capture.destination")
             << QStringLiteral("vistrola.export.format") << QStringLiteral("vistrola.export.jpegQuality")
             << QStringLiteral("vistrola.export.folder") << QStringLiteral("vistrola.export.customFolder");
        return list;
    }();
    return keys;
}

// Removes the keys instead of writing defaults, so the default values stay in the readers alone.
void removeCapturePreferences() {
    for (const QString& key : capturePreferenceKeys()) {
        store().remove(key);
    }
}
