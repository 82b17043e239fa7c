#include "Editor/Files/PictureIntake.h"

#include "Document/Document/CanvasDocument.h"
#include "Document/Element/SharedPictures.h"
#include "Document/File/EncodedPictureCache.h"
#include "Document/File/PictureCodec.h"
#include "Document/File/PictureDecodeBudget.h"
#include "Editor/Files/AnnouncedOnceASlice.h"
#include "Platform/BoundedFileRead.h"
#include "Platform/InputLimits.h"
#include "Platform/WorkerThreads.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QImage>
#include <QList>
#include <QMimeData>
#include <QPointer>
#include <QThreadPool>
#include <QUrl>

namespace {

// The files that gave no picture, by why.
struct Refusals {
    QStringList missing;
    QStringList unreadable;
    QStringList tooLarge;
    QStringList notFiles;
    QStringList damaged;
    QStringList notPictures;
    bool beyondRoom = false;

    // One line a reason, e.g. "Not a picture: notes.txt" or "No such files: a.png, b.png".
    QString message() const {
        QStringList lines;
        const auto say = [&lines](const QStringList& names, const char* one, const char* many) {
            if (!names.isEmpty()) {
                lines.append(QString::fromLatin1(names.size() == 1 ? one : many)
                                 .arg(names.join(QStringLiteral(", "))));
            }
        };
        say(missing, "No such file: %1", "No such files: %1");
        say(unreadable, "Could not read: %1", "Could not read: %1");
        say(tooLarge, "Too large to open: %1", "Too large to open: %1");
        say(notFiles, "Not a file (a folder, pipe or device): %1",
            "Not files (folders, pipes or devices): %1");
        say(damaged, "Damaged picture: %1", "Damaged pictures: %1");
        say(notPictures, "Not a picture: %1", "Not pictures: %1");
        if (beyondRoom) {
            lines.append(CanvasDocument::noRoomForPicturesText());
        }
        return lines.join(QLatin1Char('\n'));
    }
};

} // namespace

PictureIntake::PictureIntake(CanvasDocument& document, QObject* parent)
    : QObject(parent), m_document(document) {
    m_placing.setSliceScope(announcedOnceASlice(document));
    // The frame after a slice draws the pictures it placed: a thousand small ones are drawn in no
    // time, but each large screenshot takes milliseconds, so a slice places few of those.
    constexpr qint64 picturePixelsPerSlice = 4'000'000;
    m_placing.setWeightBudget(picturePixelsPerSlice);
}

bool PictureIntake::offers(const QMimeData& data) {
    return data.hasImage() || data.hasUrls();
}

bool PictureIntake::take(const QMimeData& data) {
    if (data.hasImage()) {
        const QImage picture = qvariant_cast<QImage>(data.imageData());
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
    ++m_pending;
    QPointer<PictureIntake> self(this);
    workerThreads().start([self, paths] {
        QList<QImage> pictures;
        Refusals rejected;
        PictureDecodeBudget budget;
        for (const QString& path : paths) {
            const QString name = QFileInfo(path).fileName();
            // Refuses a pipe, socket or device without waiting on it, so this thread always ends.
            FileReadRefusal refusal = FileReadRefusal::unreadable;
            const std::optional<QByteArray> bytes =
                readFileWithin(path, InputLimits::maxPictureFileBytes, &refusal);
            if (!bytes) {
                switch (refusal) {
                case FileReadRefusal::missing:
                    rejected.missing.append(name);
                    break;
                case FileReadRefusal::notARegularFile:
                    rejected.notFiles.append(name);
                    break;
                case FileReadRefusal::tooLarge:
                    rejected.tooLarge.append(name);
                    break;
                case FileReadRefusal::unreadable:
                    rejected.unreadable.append(name);
                    break;
                }
                continue;
            }
            // Decodes no more than a canvas can hold: a thousand large pictures would otherwise all
            // be held at once, to be refused when placed.
            PictureFault fault = PictureFault::none;
            QImage picture = decodePicture(*bytes, &budget, nullptr, &fault);
            switch (fault) {
            case PictureFault::none:
                // In the form the canvas keeps it, so what is measured below is what it holds.
                pictures.append(sharedPicture(picture));
                break;
            case PictureFault::overBudget:
                rejected.beyondRoom = true;
                break;
            case PictureFault::tooLarge:
                rejected.tooLarge.append(name);
                break;
            case PictureFault::damaged:
                rejected.damaged.append(name);
                break;
            case PictureFault::notAPicture:
                rejected.notPictures.append(name);
                break;
            }
        }
        // What the canvas file will store of each is known before the canvas nears its room, where
        // placing would otherwise have to find it out on the GUI thread.
        const bool measuresFirst = measureBeforePlacing(pictures);
        const auto measure = [&pictures] {
            for (const QImage& picture : pictures) {
                storedPngTextSize(picture);
            }
        };
        if (measuresFirst) {
            measure();
        }
        // Back on the GUI thread, where the intake may be gone by now.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, pictures, rejected] {
                if (!self) {
                    return;
                }
                // The steps belong to the intake and go with it.
                PictureIntake* intake = self.data();
                for (const QImage& picture : pictures) {
                    intake->m_placing.queue(
                        [intake, picture] {
                            intake->m_document.addImageAndFit(picture);
                            Q_EMIT intake->added();
                        },
                        qint64(picture.width()) * picture.height());
                }
                intake->m_placing.queue([intake, rejected] {
                    const QString message = rejected.message();
                    if (!message.isEmpty()) {
                        Q_EMIT intake->refused(message);
                    }
                    if (--intake->m_pending == 0) {
                        Q_EMIT intake->settled();
                    }
                });
            },
            Qt::QueuedConnection);
        if (!measuresFirst) {
            measure();
        }
    });
}
