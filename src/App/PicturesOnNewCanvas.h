#pragma once

#include <QStringList>

class CanvasDocument;
class DocumentFiles;

// Pictures handed over from outside (a file manager's "Open With", a later start) go onto one new
// canvas together, laid out, as one undo step: the canvas they replace comes back with Undo and its
// unsaved work is in the recovery file first. The files are read and decoded on a worker thread
// within the input limits; a file that gives no picture is left out.
void openPicturesOnNewCanvas(const QStringList& paths, CanvasDocument& document, DocumentFiles& files);
