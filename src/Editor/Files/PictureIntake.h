#pragma once

#include "Editor/Files/SlicedWork.h"

#include <QObject>
#include <QString>
#include <QStringList>

class CanvasDocument;
class QMimeData;

// Pictures that arrive by drop or paste: a picture in the data goes onto the canvas as it is; local
// picture files are read and decoded on a worker thread, within the input limits, and each one that
// decodes becomes an image element, a slice of them at a time on the event loop, so that the window
// answers while a thousand arrive at once. Anything else is refused with a message saying why (no such
// file, not a picture, a damaged picture, too large to open): network addresses are never fetched,
// and a file that is no picture is never reported as added.
class PictureIntake : public QObject {
    Q_OBJECT

public:
    explicit PictureIntake(CanvasDocument& document, QObject* parent = nullptr);

    // Whether a drag carrying this data is offered to the canvas: a picture or file addresses.
    static bool offers(const QMimeData& data);
    // Takes what the data carries; true when something was taken up. Files finish later.
    bool take(const QMimeData& data);
    // Reads the files on a worker thread and adds each picture in the given order.
    void takeFiles(const QStringList& paths);

    // Batches of files still being read or placed.
    int pending() const { return m_pending; }

Q_SIGNALS:
    // A file or address that gave no picture, with what to tell the user.
    void refused(const QString& message);
    // A picture was put on the canvas.
    void added();
    // No reads are pending any more.
    void settled();

private:
    CanvasDocument& m_document;
    int m_pending = 0;
    SlicedWork m_placing;
};
