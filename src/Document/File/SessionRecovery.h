#pragma once

#include "Document/File/CanvasFile.h"

#include <QString>
#include <QUrl>
#include <optional>

// The recovery file that mirrors the open canvas, so unsaved work survives a crash or a quit
// without saving. It lives in the program's data folder (never a shared temporary folder), holds the
// bytes of a canvas file, and the preference "vistrola.autosave.source" remembers which saved file the
// canvas came from.

struct RecoveredSession {
    CanvasFile file;
    std::optional<QUrl> source;
};

// The folder of the recovery file; empty when the data folder cannot be found (recovery is off).
QString recoveredSessionFolder();
QString recoveredSessionPath();

// Writes the canvas atomically (0600, in a 0700 folder), then records or removes the source.
// Throws CanvasFileError; on failure the earlier recovery file and the source stay as they were.
void writeRecoveredSession(const CanvasFile& file, const std::optional<QUrl>& source);

// The recovered canvas, or none. A recovery file that exists but cannot be used (damaged, from a
// newer format) is moved aside under a dated name so the next write does not overwrite it; its new
// path goes to `keptAside` so the caller can tell the user.
std::optional<RecoveredSession> loadRecoveredSession(QString* keptAside = nullptr);

// Deletes the recovery file and the source preference; ignores failures.
void clearRecoveredSession();

// Moves the recovery file to a dated name beside it, where nothing overwrites it, and forgets its
// source; returns the new path, or empty when there was no file or it could not be moved.
QString keepRecoveredSessionAside();
