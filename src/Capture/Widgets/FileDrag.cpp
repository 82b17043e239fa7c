/*
 * Wraps a local file's URL in a copy-only drag with an optional scaled preview, and blocks until
 * the drag ends.
 */
#include "Capture/Widgets/FileDrag.h"

#include "Capture/DragFolder.h"

#include <QDrag>
#include <QMimeData>
#include <QPixmap>
#include <QUrl>
#include <QWidget>

Qt::DropAction dragFileOut(QWidget* source, const QString& file, const QImage& picture) {
    auto* data = new QMimeData;
    data->setUrls({QUrl::fromLocalFile(file)});
    auto* drag = new QDrag(source);
    drag->setMimeData(data);
    if (!picture.isNull()) {
        // At least 1 × 1, so that a very thin picture does not round to nothing.
        const QSize preview =
            dragPreviewSize(picture.deviceIndependentSize()).toSize().expandedTo(QSize(1, 1));
        const qreal ratio = source->devicePixelRatioF();
        // Scaled in device pixels: a preview of 100 × 50 at ratio 2 becomes 200 × 100 pixels, then
        // shows at 100 × 50 again.
        QPixmap pixmap = QPixmap::fromImage(
            picture.scaled(preview * ratio, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        pixmap.setDevicePixelRatio(ratio);
        drag->setPixmap(pixmap);
        drag->setHotSpot(QPoint(preview.width() / 2, preview.height() / 2));
    }
    return drag->exec(Qt::CopyAction);
}
