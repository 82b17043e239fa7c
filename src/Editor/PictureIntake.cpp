/*
 * Brings pictures into the document from MIME data or from file paths. Image data is added at once
 * on the calling thread; files are read and decoded on a pool thread, and the results are posted
 * back to the GUI thread, so the worker never touches the document. Each batch of paths counts in
 * m_pending, and settled is emitted when the last outstanding batch has been dealt with.
 */
#include "Editor/PictureIntake.h"

#include "Document/Document/CanvasDocument.h"
#include "Document/File/PictureCodec.h"
#include "Platform/BoundedFileRead.h"
#include "Platform/InputLimits.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QImage>
#include <QList>
#include <QMimeData>
#include <QPointer>
#include <QThreadPool>
#include <QUrl>

PictureIntake::PictureIntake(CanvasDocument& document, QObject* parent)
    : QObject(parent), m_document(document) {}

bool PictureIntake::offers(const QMimeData& data) {
    return data.hasImage() || data.hasUrls();
}

bool PictureIntake::take(const QMimeData& data) {
    if (data.hasImage()) {
        const QImage picture = qvariant_cast<QImage>(data.imageData());
        // Data may announce an image that does not convert; it then gets a second chance through
        // its URLs.
        if (!picture.isNull()) {
            m_document.addImageAndFit(picture);
            Q_EMIT added();
            return true;
        }
    }
    if (!data.hasUrls()) {
        return false;
    }
    QStringList paths;
    QStringList remote;
    for (const QUrl& url : data.urls()) {
        if (url.isLocalFile()) {
            paths.append(url.toLocalFile());
        } else {
            remote.append(url.toDisplayString());
        }
    }
    // In a mixed list the remote addresses are refused while the local files still go ahead. The
    // true returned below means that files were taken on, not that they turned out to be pictures.
    if (!remote.isEmpty()) {
        Q_EMIT refused(QStringLiteral("Only files on this computer can be added: %1")
                           .arg(remote.join(QStringLiteral(", "))));
    }
    if (paths.isEmpty()) {
        return false;
    }
    takeFiles(paths);
    return true;
}

void PictureIntake::takeFiles(const QStringList& paths) {
    if (paths.isEmpty()) {
        return;
    }
    // Counts batches, not files. The posted call takes it down again, so the worker has to post
    // even when every file failed, or settled never comes.
    ++m_pending;
    QPointer<PictureIntake> self(this);
    QThreadPool::globalInstance()->start([self, paths] {
        QList<QImage> pictures;
        QStringList rejected;
        for (const QString& path : paths) {
            // A file that is unreadable, over the limit or not decodable ends up as a null picture
            // and is reported by name.
            const std::optional<QByteArray> bytes = readFileWithin(path, InputLimits::maxPictureFileBytes);
            QImage picture = bytes ? decodePicture(*bytes) : QImage();
            if (picture.isNull()) {
                rejected.append(QFileInfo(path).fileName());
            } else {
                pictures.append(std::move(picture));
            }
        }
        // Back on the GUI thread, where the intake may be gone by now.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, pictures, rejected] {
                if (!self) {
                    return;
                }
                for (const QImage& picture : pictures) {
                    self->m_document.addImageAndFit(picture);
                    Q_EMIT self->added();
                }
                if (!rejected.isEmpty()) {
                    Q_EMIT self->refused(
                        rejected.size() == 1
                            ? QStringLiteral("Not a picture: %1").arg(rejected.first())
                            : QStringLiteral("Not pictures: %1").arg(rejected.join(QStringLiteral(", "))));
                }
                // Last of all, so that settled follows the added and refused signals of its batch.
                if (--self->m_pending == 0) {
                    Q_EMIT self->settled();
                }
            },
            Qt::QueuedConnection);
    });
}
