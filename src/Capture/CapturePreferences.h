#pragma once

#include "Capture/ExportFormat.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// The value types of capture and delivery and the readers of the "vistrola.capture." and
// "vistrola.export." preferences. Every reader falls back to its default on a missing key, a value
// of another type or unknown text, and never reports an error.

enum class CaptureKind { area, window, screen };
enum class CaptureOrigin { canvas, newProject };
enum class CaptureDestination { editor, quickShare, clipboard, file };
enum class ExportFolder { desktop, downloads, pictures, custom };

const QList<CaptureKind>& allCaptureKinds();
QString captureKindRawValue(CaptureKind kind);
// Exact raw value only.
std::optional<CaptureKind> captureKindFromRawValue(const QString& text);

const QList<CaptureDestination>& allCaptureDestinations();
QString captureDestinationRawValue(CaptureDestination destination);
std::optional<CaptureDestination> captureDestinationFromRawValue(const QString& text);

const QList<ExportFolder>& allExportFolders();
QString exportFolderRawValue(ExportFolder folder);
std::optional<ExportFolder> exportFolderFromRawValue(const QString& text);
// The user's Desktop, Download or Pictures folder; nothing for custom or when the system names none.
std::optional<QString> exportFolderDirectory(ExportFolder folder);

bool preferenceBoolOrDefault(const QString& key, bool fallback);

CaptureDestination destinationPreference();
// The per-kind override; nothing when it is missing, empty or unknown.
std::optional<CaptureDestination> destinationOverride(CaptureKind kind);
// The stored format when known and writable here, else PNG.
ExportFormat exportFormatPreference();
// The same rule for a stored text (nothing: the key is absent).
ExportFormat effectiveExportFormat(const std::optional<QString>& stored);
// 0.1 to 1.0, 0.85 by default.
double jpegQualityPreference();
ExportFolder exportFolderPreference();
// The name a quick export or a capture saved to a file takes at `date`: the export base name, the
// timestamp when it is on, and the format's extension.
QString exportFileNameForFormat(ExportFormat format, const QDateTime& date);
// Where captures and quick exports go: an existing custom folder, else the chosen folder, else the
// Desktop, else the home folder.
QString exportFolderPath();
// The export scales a picture can be rendered at, in pixels per canvas point.
constexpr double minimumExportScale = 1;
constexpr double maximumExportScale = 4;
// minimumExportScale to maximumExportScale, 2 by default.
double exportScalePreference();
// 0 to 0.3, 0.1 by default.
double subjectMarginPreference();

// The keys "Reset all settings" removes for capture and delivery, in order.
const QStringList& capturePreferenceKeys();
void removeCapturePreferences();
