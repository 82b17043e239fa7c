#pragma once

#include "Capture/CapturePreferences.h"
#include "Capture/ExportFormat.h"

#include <QDateTime>
#include <QList>
#include <QString>

// What a name typed in the export panel means (the names export files get are
// `exportFileNameForFormat`'s).

// The panel's name field after the user picks `format`: the typed name without its extension (the
// export base name when nothing is left) and the format's extension.
QString exportNameForFormat(const QString& typedName, ExportFormat format);

// The formats the panel offers, `chosen` first, then the other writable ones in their usual order.
QList<ExportFormat> exportFormatsLeadingWith(ExportFormat chosen);

// What a confirmed panel writes: the extension of the chosen file decides the format; a name whose
// extension names no format is written in the panel's format with that format's extension added,
// so the file's name never lies about its content.
struct ExportTarget {
    QString path;
    ExportFormat format = ExportFormat::png;
};
ExportTarget exportTargetForChosenPath(const QString& chosenPath, ExportFormat panelFormat);
