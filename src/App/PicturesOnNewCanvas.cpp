/*
 * Decodes picture files on a worker thread, then places the results on a fresh canvas back on the
 * thread of the document files object. The worker touches only paths and images; the document
 * changes only once the future has finished.
 */
#include "App/PicturesOnNewCanvas.h"

#include "Document/Document/CanvasDocument.h"
#include "Document/File/PictureCodec.h"
#include "Document/File/PictureDecodeBudget.h"
#include "Editor/Files/DocumentFiles.h"
#include "Platform/BoundedFileRead.h"
#include "Platform/InputLimits.h"

#include <QFutureWatcher>
#include <QImage>
#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>

namespace {

QList<QImage> decodePictureFiles(const QStringList& paths) {
    QList<QImage> pictures;
    // One budget serves the whole list, so the pictures count against it together rather than each
    // on its own.
    PictureDecodeBudget budget;
    for (const QString& path : paths) {
        if (const std::optional<QByteArray> bytes = readFileWithin(path, InputLimits::maxPictureFileBytes)) {
            if (const QImage picture = decodePicture(*bytes, &budget); !picture.isNull()) {
                pictures.append(picture);
            }
        }
    }
    return pictures;
}

void placeOnNewCanvas(const QList<QImage>& pictures, CanvasDocument& document, DocumentFiles& files) {
    // With nothing decoded, the current canvas stays as it is and no undo step is made.
    if (pictures.isEmpty()) {
        return;
    }
    // Taken before the fresh canvas starts, so that the coalesced step at the end covers the
    // replacement as well as the placing.
    const CanvasDocument::UndoMark mark = document.undoMark();
    files.startFreshCanvasForCapture();
    if (pictures.size() == 1) {
        document.placeCapture(pictures.first());
    } else {
        for (const QImage& picture : pictures) {
            document.addImageAndFit(picture);
        }
        // Two pictures are laid out as they arrive; more are put in a grid.
        if (pictures.size() > 2) {
            document.arrange(ImageLayout::grid, false, true);
        }
    }
    document.select(std::nullopt, false);
    document.setTool(EditorTool::select);
    document.coalesceUndo(mark, QStringLiteral("Open on a New Canvas"));
}

} // namespace

void openPicturesOnNewCanvas(const QStringList& paths, CanvasDocument& document, DocumentFiles& files) {
    auto* reading = new QFutureWatcher<QList<QImage>>(&files);
    // Connected before the future is set, so a quick finish is not missed. The lambda holds the
    // document by reference, so it must outlive the reading.
    QObject::connect(reading, &QFutureWatcher<QList<QImage>>::finished, &files, [reading, &document, &files] {
        placeOnNewCanvas(reading->result(), document, files);
        reading->deleteLater();
    });
    reading->setFuture(QtConcurrent::run(decodePictureFiles, paths));
}
