/*
 * Carries out the commands that open, import, save and revert, and asks about unsaved changes
 * before a canvas is replaced. Reading yields FileRead values without touching the document;
 * takeCanvas() and takePicture() then put them into it or tell why they cannot. Pictures are read
 * on a worker thread, handed to the GUI thread and placed one queued step at a time. Saving goes
 * through write(), which encodes a snapshot on another thread and compares the edit count before
 * and after to decide whether the canvas is clean.
 */
#include "Document/Document/CanvasDocument.h"
#include "Document/Document/PreferenceDefaults.h"
#include "Document/Element/SharedPictures.h"
#include "Document/File/CanvasFile.h"
#include "Document/File/CanvasFileError.h"
#include "Document/File/CanvasJson.h"
#include "Document/File/EncodedPictureCache.h"
#include "Document/File/PictureCodec.h"
#include "Document/File/PictureDecodeBudget.h"
#include "Editor/Files/DocumentFiles.h"
#include "Editor/Files/WorkWhileWindowAnswers.h"
#include "Platform/AtomicFileWrite.h"
#include "Platform/BoundedFileRead.h"
#include "Platform/FileStamp.h"
#include "Platform/InputLimits.h"
#include "Platform/WorkerThreads.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QScopedValueRollback>
#include <QThreadPool>

namespace {

// Goes by the last suffix in any letter case, without looking at the content; every other name is
// treated as a picture.
bool isCanvasFile(const QString& path) {
    return QFileInfo(path).suffix().toLower() == QLatin1String(CanvasFile::fileExtension);
}

QString fileNameOf(const QString& path) {
    return QFileInfo(path).fileName();
}

// Why a file named to be opened gave nothing, in a sentence.
QString refusalText(FileReadRefusal refusal, qint64 maxBytes) {
    switch (refusal) {
    case FileReadRefusal::missing:
        return QStringLiteral("The file doesn\u2019t exist: it may have been moved, renamed or deleted.");
    case FileReadRefusal::notARegularFile:
        return QStringLiteral("It isn\u2019t a regular file: a folder, pipe or device can\u2019t be opened.");
    case FileReadRefusal::tooLarge:
        return QStringLiteral("The file is larger than the %1 Vistrola reads.").arg(mebibytesText(maxBytes));
    case FileReadRefusal::unreadable:
        break;
    }
    return QStringLiteral("The file couldn\u2019t be read.");
}

} // namespace

// Only asks: saving or discarding is left to the caller. The action is fitted into the sentence
// after "before you", so it has to be a verb phrase such as "quit".
SaveChangesChoice DocumentFiles::askToSaveChanges(const QString& action) {
    return m_prompts.askToSaveChanges(
        QStringLiteral("Do you want to save the changes made to %1?").arg(displayName()),
        QStringLiteral("Your changes will be lost if you don\u2019t save them before you %1.").arg(action));
}

// True means the caller may replace the canvas. Choosing to save gives the result of save(), so a
// save that fails or is cancelled in the file dialog stops the command as well, and the work stays
// on the canvas.
bool DocumentFiles::confirmDiscardingChanges(const QString& action) {
    if (!m_isDirty || !hasContent()) {
        return true;
    }
    switch (askToSaveChanges(action)) {
    case SaveChangesChoice::save:
        return save();
    case SaveChangesChoice::discard:
        return true;
    case SaveChangesChoice::cancel:
        return false;
    }
    return false;
}

void DocumentFiles::newCanvas() {
    if (!confirmDiscardingChanges(QStringLiteral("start a new canvas"))) {
        return;
    }
    // Undo history stays, so New Canvas can be undone.
    m_document.newCanvas();
    setFilePath(std::nullopt);
    // Comes after the canvas and the path have changed, so that the empty canvas is what counts as
    // clean.
    markClean();
}

void DocumentFiles::showOpenPanel() {
    const QStringList paths =
        m_prompts.chooseFilesToOpen(QStringLiteral("Open a .vistrola canvas, or images to add to this one"));
    if (!paths.isEmpty()) {
        open(paths);
    }
}

void DocumentFiles::importImages() {
    addImages(m_prompts.choosePicturesToImport());
}

// Reads the canvas before returning, while the pictures are read by a worker. Given two canvases
// and three pictures, it opens the first canvas, has the three pictures added to it and says that
// the second was left out.
void DocumentFiles::open(const QStringList& paths) {
    QStringList canvases;
    QStringList pictures;
    for (const QString& path : paths) {
        (isCanvasFile(path) ? canvases : pictures).append(path);
    }
    if (canvases.isEmpty()) {
        // Pictures never replace the canvas, so nothing needs asking.
        addImages(pictures);
        return;
    }
    if (!confirmDiscardingChanges(QStringLiteral("open another file"))) {
        return;
    }
    // A canvas that cannot be read ends the command here, so its pictures do not land on the old
    // canvas instead.
    if (!readCanvasFile(canvases.first())) {
        return;
    }
    addImages(pictures);
    if (canvases.size() > 1) {
        m_prompts.showNotice(QStringLiteral("Only the first canvas was opened."));
    }
}

// What reading one path gave: a canvas or a picture, or neither and a reason. It carries
// everything the GUI thread needs, so the file is not read again there.
struct DocumentFiles::FileRead {
    QString path;
    std::optional<CanvasFile> canvas;
    QImage picture;
    // Why the file gave nothing.
    QString failure;
    // Not decoded: the pictures read before it already fill what a canvas can hold.
    bool beyondRoom = false;
};

// Touches neither the document nor the prompts, so openAfterReading() can run it on a worker and
// readCanvasFile() on its caller's thread. Failures come back as text, including the errors the
// parser throws.
DocumentFiles::FileRead DocumentFiles::readCanvasAt(const QString& path) {
    FileRead read{path, std::nullopt, QImage(), QString()};
    try {
        FileReadRefusal refusal = FileReadRefusal::unreadable;
        const std::optional<QByteArray> bytes =
            readFileWithin(path, InputLimits::maxCanvasFileBytes, &refusal);
        if (!bytes) {
            // Too large has its own wording here, because the limit is that of canvas files and
            // not of pictures.
            read.failure = refusal == FileReadRefusal::tooLarge
                               ? QStringLiteral("The file is larger than the %1 a canvas file may hold.")
                                     .arg(mebibytesText(InputLimits::maxCanvasFileBytes))
                               : refusalText(refusal, InputLimits::maxCanvasFileBytes);
        } else {
            read.canvas = CanvasFile::fromJsonData(*bytes);
        }
    } catch (const CanvasFileError& error) {
        read.failure = error.message();
    }
    return read;
}

// The budget is shared by the pictures of one batch, so whether this one is decoded can depend on
// those read before it.
DocumentFiles::FileRead DocumentFiles::readPictureAt(const QString& path, PictureDecodeBudget& budget) {
    FileRead read{path, std::nullopt, QImage(), QString()};
    FileReadRefusal refusal = FileReadRefusal::unreadable;
    const std::optional<QByteArray> bytes = readFileWithin(path, InputLimits::maxPictureFileBytes, &refusal);
    if (!bytes) {
        read.failure = refusalText(refusal, InputLimits::maxPictureFileBytes);
        return read;
    }
    PictureFault fault = PictureFault::none;
    // In the form the canvas keeps it, so what measurePictures finds is what it holds.
    read.picture = sharedPicture(decodePicture(*bytes, &budget, nullptr, &fault));
    read.beyondRoom = fault == PictureFault::overBudget;
    if (fault == PictureFault::damaged) {
        read.failure = QStringLiteral("The picture is damaged: nothing usable could be read from it.");
    } else if (fault == PictureFault::tooLarge) {
        // The second number is given in millions, by integer division: a limit of 50,000,000
        // pixels would read as 50 million.
        read.failure =
            QStringLiteral("The picture is larger than Vistrola opens (at most %1 pixels a side and "
                           "%2 million in all).")
                .arg(InputLimits::maxPictureSide)
                .arg(InputLimits::maxPicturePixels / 1000000);
    } else if (read.picture.isNull()) {
        read.failure = QStringLiteral("The file isn\u2019t an image Vistrola can read.");
    }
    return read;
}

QList<DocumentFiles::FileRead> DocumentFiles::readPicturesAt(const QStringList& paths) {
    // Decodes no more than a canvas can hold: a thousand large pictures would otherwise all be held
    // at once, to be refused when placed.
    PictureDecodeBudget budget;
    QList<FileRead> reads;
    for (const QString& path : paths) {
        reads.append(readPictureAt(path, budget));
    }
    return reads;
}

// Called with true before the pictures are handed over and, if that returned false, with false
// afterwards. measureBeforePlacing() decides which of the two calls does the work: when it answers
// false, the first call returns at once, the pictures go to the canvas, and the second call
// measures them.
bool DocumentFiles::measurePictures(const QList<FileRead>& reads, bool beforePlacing) {
    // What the canvas file will store of each is known before the canvas nears its room, where
    // placing would otherwise have to find it out on the GUI thread.
    QList<QImage> pictures;
    for (const FileRead& read : reads) {
        pictures.append(read.picture);
    }
    if (measureBeforePlacing(pictures) != beforePlacing) {
        return false;
    }
    for (const QImage& picture : pictures) {
        storedPngTextSize(picture);
    }
    return true;
}

bool DocumentFiles::readCanvasFile(const QString& path) {
    return takeCanvas(readCanvasAt(path));
}

// False means the alert was shown and the canvas is unchanged; callers then drop whatever was to
// follow.
bool DocumentFiles::takeCanvas(const FileRead& read) {
    if (!read.canvas) {
        m_prompts.showAlert(QStringLiteral("Couldn\u2019t open %1").arg(fileNameOf(read.path)), read.failure);
        return false;
    }
    apply(*read.canvas, read.path);
    return true;
}

void DocumentFiles::takePicture(const FileRead& read) {
    // Has to be tested before the null picture, which would show the reason for an unreadable
    // image instead of the lack of room.
    if (read.beyondRoom) {
        m_prompts.showNotice(CanvasDocument::noRoomForPicturesText());
        return;
    }
    if (read.picture.isNull()) {
        m_prompts.showAlert(QStringLiteral("Couldn\u2019t open %1").arg(fileNameOf(read.path)), read.failure);
        return;
    }
    m_document.addImageAndFit(read.picture);
}

// Unlike open(), reads everything on a worker first and asks about unsaved changes only
// afterwards, so the question concerns the canvas as it is when the files are ready.
void DocumentFiles::openAfterReading(const QStringList& paths) {
    QStringList canvases;
    QStringList pictures;
    for (const QString& path : paths) {
        (isCanvasFile(path) ? canvases : pictures).append(path);
    }
    QPointer<DocumentFiles> self(this);
    // Counted before the worker starts, so the reading shows as under way from this call on. The
    // queued step below takes it back before any of its early returns.
    ++m_picturesBeingRead;
    workerThreads().start([self, canvases, pictures] {
        std::optional<FileRead> canvas;
        if (!canvases.isEmpty()) {
            canvas = readCanvasAt(canvases.first());
        }
        const QList<FileRead> reads = readPicturesAt(pictures);
        const bool measured = measurePictures(reads, true);
        // Posted to the application object, which outlives this controller, so the step runs on
        // the GUI thread and can find there that the controller has gone.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, canvas, reads, otherCanvases = canvases.size() > 1] {
                if (!self) {
                    return;
                }
                --self->m_picturesBeingRead;
                // Declining the question or failing to take the canvas also drops the pictures
                // that came with it. Without a canvas among the paths nothing is asked, since
                // pictures only add to the canvas.
                if (canvas && (!self->confirmDiscardingChanges(QStringLiteral("open another file")) ||
                               !self->takeCanvas(*canvas))) {
                    return;
                }
                self->placePictures(reads);
                if (otherCanvases) {
                    DocumentFiles* files = self.data();
                    // Queued behind the pictures, so the notice comes after they have been placed.
                    files->m_placing.queue([files] {
                        files->m_prompts.showNotice(QStringLiteral("Only the first canvas was opened."));
                    });
                }
            },
            Qt::QueuedConnection);
        // The pictures are already on their way to the canvas, so a long measuring here does not
        // hold them back.
        if (!measured) {
            measurePictures(reads, false);
        }
    });
}

// The flag covers both the new content and the new path, and is lowered before markClean().
// Without a path the canvas belongs to no file and the recent list stays as it is.
void DocumentFiles::apply(const CanvasFile& file, const std::optional<QString>& path) {
    m_isApplyingFile = true;
    m_document.applyFile(file);
    setFilePath(path);
    m_isApplyingFile = false;
    markClean();
    if (path) {
        noteRecent(*path);
    }
}

void DocumentFiles::addImages(const QStringList& paths) {
    // open() passes its pictures on even when there are none; no worker is started for that.
    if (paths.isEmpty()) {
        return;
    }
    QPointer<DocumentFiles> self(this);
    ++m_picturesBeingRead;
    workerThreads().start([self, paths] {
        const QList<FileRead> reads = readPicturesAt(paths);
        const bool measured = measurePictures(reads, true);
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, reads] {
                if (self) {
                    --self->m_picturesBeingRead;
                    self->placePictures(reads);
                }
            },
            Qt::QueuedConnection);
        if (!measured) {
            measurePictures(reads, false);
        }
    });
}

// Each picture becomes a step of its own that holds a copy of its read, so the list may go as soon
// as this returns.
void DocumentFiles::placePictures(const QList<FileRead>& reads) {
    // The steps belong to this controller and go with it.
    for (const FileRead& read : reads) {
        m_placing.queue([this, read] { takePicture(read); });
    }
}

bool DocumentFiles::save() {
    const QString path = filePath();
    if (path.isEmpty()) {
        return saveAs();
    }
    // Another program's newer version is never overwritten unasked; a file deleted meanwhile is
    // simply written again.
    const std::optional<FileStamp> onDisk = fileStampOf(path);
    // All three conditions are needed: without a remembered stamp there is nothing to compare
    // with, and without a file on disk there is nothing to overwrite. In both cases the write goes
    // ahead.
    if (m_savedStamp && onDisk && *onDisk != *m_savedStamp) {
        m_prompts.showAlert(
            QStringLiteral("Couldn\u2019t save %1").arg(fileNameOf(path)),
            QStringLiteral("Another program changed or replaced the file since Vistrola opened or saved it. "
                           "Use Save As to keep this canvas under another name, or Revert to Saved to "
                           "take the version on disk."));
        return false;
    }
    return write(path);
}

bool DocumentFiles::saveAs() {
    const QString current = filePath();
    const QString suggested = current.isEmpty()
                                  ? QDir::home().filePath(exportBaseName() + QLatin1Char('.') +
                                                          QLatin1String(CanvasFile::fileExtension))
                                  : current;
    std::optional<QString> chosen = m_prompts.chooseSaveLocation(suggested);
    if (!chosen || chosen->isEmpty()) {
        return false;
    }
    // The canvas suffix goes behind whatever was typed, so a name ending in .png keeps that and
    // gets the suffix after it. Without it open() would take the saved file for a picture.
    if (!isCanvasFile(*chosen)) {
        *chosen += QLatin1Char('.') + QLatin1String(CanvasFile::fileExtension);
    }
    return write(*chosen);
}

// Returns only when the file is written or has failed, but the window keeps answering meanwhile,
// so the canvas can change before this ends. The path, the clean state and the recent list change
// only after a successful write.
bool DocumentFiles::write(const QString& path) {
    QString reason;
    try {
        // Only the snapshot is taken here; it is encoded and written on another thread.
        const CanvasFile file = m_document.canvasFile();
        const quint64 editsBefore = m_edits;
        std::optional<QString> failure;
        {
            // While this is set autosave() only puts itself off. The scope restores the old value
            // before the result is handled, and also when an exception leaves it.
            const QScopedValueRollback writing(m_writing, true);
            failure = workWhileWindowAnswers<std::optional<QString>>([path, file] {
                return writeFileAtomically(path, file.jsonPieces(),
                                           AtomicWriteTarget::followLinksRefuseStreams);
            });
        }
        if (!failure) {
            setFilePath(path);
            // With 7 edits before and 8 after, the file lacks the last one: the path is taken
            // over, but the canvas is not marked clean.
            if (m_edits == editsBefore) {
                markClean();
            } else {
                // Pictures handed over while it was written: the file has the canvas as it was.
                scheduleAutosave();
            }
            noteRecent(path);
            // The save has succeeded by now; this only tells the user what a canvas file keeps,
            // once it is on disk.
            if (!m_document.picturesUnderRedactions().isEmpty()) {
                m_prompts.showNotice(
                    QStringLiteral("%1 still holds the pixels under its redactions. Export a "
                                   "picture to share it without them.")
                        .arg(fileNameOf(path)));
            }
            return true;
        }
        reason = *failure;
    } catch (const CanvasFileError& error) {
        reason = error.message();
    }
    // Both a write that reported a reason and a canvas error thrown on the way end here, with the
    // canvas, its path and its unsaved state left as they were.
    m_prompts.showAlert(QStringLiteral("Couldn\u2019t save %1").arg(fileNameOf(path)), reason);
    return false;
}

// Needs a file to go back to and changes to lose, so a canvas that was never saved cannot be
// reverted.
bool DocumentFiles::canRevert() const {
    return m_document.fileURL().has_value() && m_isDirty;
}

void DocumentFiles::revertToSaved() {
    if (!canRevert()) {
        return;
    }
    if (m_prompts.confirm(QStringLiteral("vistrola.revert"),
                          QStringLiteral("Revert to the saved version of %1?").arg(displayName()),
                          QStringLiteral("Every change since it was last saved will be lost."),
                          QStringLiteral("Revert"), QStringLiteral("Cancel"))) {
        // Goes straight to reading, as the question above already covered the unsaved changes. If
        // the file cannot be read, an alert says why and the edited canvas stays.
        readCanvasFile(filePath());
    }
}
