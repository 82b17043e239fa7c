#pragma once

#include "Capture/ExportFormat.h"

#include <QDateTime>
#include <QImage>
#include <QString>

class CanvasDocument;
class Clipboard;

// Writing the canvas to a picture file: render at the export scale, encode, write, and with
// "vistrola.export.alsoCopies" on put the rendered picture on the clipboard too. Every write
// replaces the file only once all of it is written, so a failed export leaves the old file (or no
// file) behind; after a failure nothing is copied. Windows (panel, alert, toast) stay with the
// callers.
struct ExportResult {
    // The file written; empty after a failure.
    QString path;
    // The alert's informative text after a failure: "The canvas could not be rendered.", "The
    // canvas could not be encoded as WebP." or the system's reason.
    QString failure;
    bool ok() const { return failure.isEmpty(); }
};

// The alert title of every failed export.
QString exportFailedTitle();

// Writes the canvas to `path` (replacing what is there) in `format`; the quality counts for JPEG
// and WebP only.
ExportResult writeExport(CanvasDocument& document, const QString& path, ExportFormat format, double quality,
                         Clipboard& clipboard);

// Writes the canvas into the export folder under the export file name for `now` in the preferred
// format and quality; a taken name gets " 2", " 3", … before its extension, claimed so that nothing
// is ever replaced. A canvas without elements writes nothing and reports nothing (empty path, no
// failure). The folder is not created: a missing one fails with the system's reason.
ExportResult quickExport(CanvasDocument& document, const QDateTime& now, Clipboard& clipboard);
