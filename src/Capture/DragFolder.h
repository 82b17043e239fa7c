#pragma once

#include <QDateTime>
#include <QImage>
#include <QSizeF>
#include <QString>
#include <optional>

class CanvasDocument;

// The private folder of files made only to be dragged out of the program ("Vistrola Drags" in the
// user's runtime folder, else in the program's cache folder). It is the user's alone (0700); a
// folder at that path that is a link or belongs to someone else is never used. Files are never
// deleted one by one: the whole folder is emptied once per launch.

// The folder's path; nothing when no private place exists.
std::optional<QString> dragFolderPath();
// Creates the folder when missing; nothing when it cannot be made private.
std::optional<QString> preparedDragFolder();

// Writes `picture` as a PNG named `name` (with its extension) into the drag folder, or under its
// first free numbered variant ("Canvas 2.png"); the file, or nothing when anything failed.
std::optional<QString> writeDragFile(const QImage& picture, const QString& name);
// The canvas at the export scale under the export file name for `now`; nothing for a canvas
// without elements or when the render or write fails.
std::optional<QString> canvasDragFile(CanvasDocument& document, const QDateTime& now);
// Deletes the folder and everything in it, following no links; errors are ignored.
void clearDragFolder();

// The size of a drag's preview: the picture scaled to fit 160 × 120 in one direction.
QSizeF dragPreviewSize(const QSizeF& pictureSize);

// Tests put the folder elsewhere; an empty path restores the default.
void setDragFolderParentForTesting(const QString& parent);
