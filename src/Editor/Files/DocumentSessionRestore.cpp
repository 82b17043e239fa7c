#include "Document/Document/CanvasDocument.h"
#include "Document/File/CanvasFileError.h"
#include "Document/File/CanvasFileOutline.h"
#include "Document/File/SessionRecovery.h"
#include "Editor/Files/DocumentFiles.h"
#include "Platform/WorkerThreads.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPointer>
#include <QThreadPool>
#include <atomic>

namespace {

// "1 object" or "<n> objects".
QString objectCount(qsizetype count) {
    return count == 1 ? QStringLiteral("1 object") : QStringLiteral("%1 objects").arg(count);
}

// The source a restored canvas may take back: only while the file is still there and unchanged
// since the recovery file was written, so that a later Save cannot overwrite newer work.
std::optional<QString> sourceStillValid(const OfferedSession& session) {
    if (!session.source) {
        return std::nullopt;
    }
    const QFileInfo file(session.source->toLocalFile());
    if (!file.isFile() || file.lastModified() > session.written) {
        return std::nullopt;
    }
    return file.filePath();
}

} // namespace

// The pictures of a session being restored, decoded side by side: each task writes its own place,
// and the one that decodes the last picture puts the canvas together, off the GUI thread.
struct DocumentFiles::RestoreJob {
    CanvasFileOutline file;
    int total = 0;
    std::vector<CanvasFileOutline::Picture> pictures;
    std::atomic<int> decoded{0};
    // The program is ending: pictures not begun are left.
    std::atomic<bool> stop{false};
    // Once `assembled`: the canvas, or none when a picture did not decode.
    std::optional<CanvasFile> restored;
    std::atomic<bool> assembled{false};

    void assemble() {
        try {
            restored = file.withPictures(pictures);
        } catch (const CanvasFileError&) {
            restored.reset();
        }
        pictures.clear();
        assembled.store(true, std::memory_order_release);
    }
};

bool DocumentFiles::beginSessionOffer() {
    if (m_didOfferSessionRestore) {
        return false;
    }
    m_didOfferSessionRestore = true;
    return isMomentToOfferSessions();
}

bool DocumentFiles::isMomentToOfferSessions() {
    if (m_document.elements().isEmpty() && !m_launchedToOpenFiles) {
        return true;
    }
    // Not the moment to ask; the earlier work is kept aside rather than overwritten later. Files of
    // other ended copies stay where they are for the next start.
    m_offer.reset();
    keepUnofferedSessionAside();
    return false;
}

void DocumentFiles::offerSessionRestore() {
    if (beginSessionOffer()) {
        m_offersReadAside = false;
        offerNextSession();
    }
}

void DocumentFiles::offerSessionRestoreAfterReading() {
    if (beginSessionOffer()) {
        m_offersReadAside = true;
        offerNextSession();
    }
}

void DocumentFiles::readNextSessionAhead() {
    const QString path = nextWaitingSessionPath();
    if (path.isEmpty() || m_didOfferSessionRestore) {
        return;
    }
    auto ahead = std::make_shared<ReadAhead>();
    ahead->path = path;
    m_readAhead = ahead;
    QPointer<DocumentFiles> self(this);
    workerThreads().start([self, ahead] {
        RecoveryFileRead read = readRecoveryFile(ahead->path);
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, ahead, read = std::move(read)] {
                if (!self || self->m_readAhead != ahead) {
                    return;
                }
                ahead->read = read;
                if (ahead->awaited) {
                    self->m_readAhead.reset();
                    self->askAboutReadAhead(*ahead);
                }
            },
            Qt::QueuedConnection);
    });
}

void DocumentFiles::offerNextSession() {
    std::optional<OrphanedSession> file = claimNextWaitingSession(m_sessionsPassed);
    if (!file) {
        m_offer.reset();
        m_readAhead.reset();
        return;
    }
    m_sessionsPassed.insert(file->slot());
    const QString path = file->path();
    m_offer = SessionOffer{std::move(file), std::nullopt};
    if (!m_offersReadAside) {
        askAboutSession(readRecoveryFile(path));
        return;
    }
    const std::shared_ptr<ReadAhead> ahead = std::exchange(m_readAhead, nullptr);
    if (ahead && ahead->path == path) {
        if (ahead->read) {
            askAboutReadAhead(*ahead);
        } else {
            ahead->awaited = true;
            m_readAhead = ahead;
        }
        return;
    }
    readClaimedSession(path);
}

void DocumentFiles::askAboutReadAhead(const ReadAhead& ahead) {
    // It serves while the file is as it was read: another copy may have taken it up and written
    // it meanwhile.
    if (ahead.read->written == QFileInfo(ahead.path).lastModified()) {
        QMetaObject::invokeMethod(
            this, [this, read = *ahead.read] { askAboutSession(read); }, Qt::QueuedConnection);
    } else {
        readClaimedSession(ahead.path);
    }
}

void DocumentFiles::readClaimedSession(const QString& path) {
    // Claimed already, so that no copy starting meanwhile offers it too; read on a worker thread, so
    // that a large file never holds up the window.
    QPointer<DocumentFiles> self(this);
    workerThreads().start([self, path] {
        RecoveryFileRead read = readRecoveryFile(path);
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, read = std::move(read)] {
                if (self) {
                    self->askAboutSession(read);
                }
            },
            Qt::QueuedConnection);
    });
}

void DocumentFiles::askAboutSession(const RecoveryFileRead& read) {
    if (!m_offer || !m_offer->file) {
        return;
    }
    if (!m_offersBegun) {
        if (!isMomentToOfferSessions()) {
            return;
        }
        m_offersBegun = true;
        // From now on an earlier run's session in the own file is either offered in its turn or
        // left for a later start.
        m_ownSessionPutOff = std::exchange(m_sessionAwaitsOffer, false);
    }
    if (m_offer->file->isOwn()) {
        m_ownSessionPutOff = false;
    }
    m_sessionWriter.settle();
    QString keptAside;
    std::optional<OfferedSession> session = m_offer->file->takeUp(read, &keptAside);
    tellKeptAside(keptAside);
    if (!session || session->file.file().elements.isEmpty()) {
        // Nothing to restore. The own file stays (the next autosave replaces it); another's goes.
        if (session && !m_offer->file->isOwn()) {
            m_offer->file->remove();
        }
        m_offer.reset();
        offerNextSession();
        return;
    }
    // Pictures handed over while the person is asked wait in the canvas, and its autosave too.
    m_offerUnderWay = true;
    const RestoreChoice choice = askToRestore(*session, countWaitingSessions(m_sessionsPassed));
    if (choice == RestoreChoice::restore && m_offer) {
        m_offer->session = std::move(session);
        beginRestoring();
        return;
    }
    m_offerUnderWay = false;
    if (m_isDirty) {
        scheduleAutosave();
    }
    if (!m_offer) {
        return;
    }
    if (choice == RestoreChoice::startFresh) {
        if (m_offer->file) {
            m_offer->file->remove();
        }
        m_offer.reset();
        offerNextSession();
        return;
    }
    // No answer: this file, and those not offered yet, wait for the next start as they are.
    if (m_offer->file && m_offer->file->isOwn()) {
        m_ownSessionPutOff = true;
    }
    m_offer.reset();
}

RestoreChoice DocumentFiles::askToRestore(const OfferedSession& session, int othersWaiting) {
    const QString place = session.source
                              ? QStringLiteral("\u201C%1\u201D")
                                    .arg(QFileInfo(session.source->toLocalFile()).completeBaseName())
                              : QStringLiteral("an unsaved canvas");
    QString informative = QStringLiteral("Vistrola closed with %1 on %2 that were never saved.")
                              .arg(objectCount(session.file.file().elements.size()), place);
    // So that Start Fresh is not taken to give up every session at once.
    if (othersWaiting == 1) {
        informative +=
            QStringLiteral("\n\nAnother unsaved session is kept too; Vistrola offers it after this one.");
    } else if (othersWaiting > 1) {
        informative +=
            QStringLiteral("\n\n%1 more unsaved sessions are kept too; Vistrola offers them after this one.")
                .arg(othersWaiting);
    }
    return m_prompts.askToRestore(QStringLiteral("Restore your last session?"), informative);
}

void DocumentFiles::beginRestoring() {
    auto job = std::make_shared<RestoreJob>();
    job->file = m_offer->session->file;
    const int total = int(job->file.pictureCount());
    job->total = total;
    job->pictures.resize(std::size_t(total));
    m_restoreJob = job;
    Q_EMIT restoreProgress(0, total);
    if (!m_offersReadAside || total == 0) {
        for (int index = 0; index < total; ++index) {
            job->pictures[std::size_t(index)] = job->file.decodePicture(index);
        }
        job->decoded = total;
        job->assemble();
        finishRestoring(job);
        return;
    }
    QPointer<DocumentFiles> self(this);
    for (int index = 0; index < total; ++index) {
        workerThreads().start([self, job, index, total] {
            if (job->stop) {
                return;
            }
            job->pictures[std::size_t(index)] = job->file.decodePicture(index);
            // The counter's order makes every other task's picture visible to the last one.
            if (job->decoded.fetch_add(1, std::memory_order_acq_rel) + 1 == total) {
                job->assemble();
            }
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [self, job] {
                    if (self) {
                        self->pictureRestored(job);
                    }
                },
                Qt::QueuedConnection);
        });
    }
}

void DocumentFiles::pictureRestored(const std::shared_ptr<RestoreJob>& job) {
    if (m_restoreJob != job) {
        return;
    }
    Q_EMIT restoreProgress(job->decoded, job->total);
    if (job->assembled.load(std::memory_order_acquire)) {
        finishRestoring(job);
    }
}

void DocumentFiles::stopRestoring() {
    if (m_restoreJob) {
        m_restoreJob->stop = true;
    }
}

void DocumentFiles::finishRestoring(const std::shared_ptr<RestoreJob>& job) {
    m_restoreJob.reset();
    m_offerUnderWay = false;
    if (!m_offer) {
        return;
    }
    SessionOffer offer = std::move(*m_offer);
    m_offer.reset();
    const std::optional<CanvasFile>& file = job->restored;
    if (!file) {
        // Damaged beyond its header: kept aside as a file that cannot be read, and the next offered.
        Q_EMIT restoreProgress(0, 0);
        if (offer.file) {
            tellKeptAside(offer.file->keepAsideAsUnreadable());
        }
        if (m_isDirty) {
            scheduleAutosave();
        }
        offerNextSession();
        return;
    }
    if (m_document.fileURL()) {
        // A canvas opened meanwhile stays; the session waits for the next start.
        Q_EMIT restoreProgress(0, 0);
        if (offer.file && offer.file->isOwn()) {
            m_ownSessionPutOff = true;
        }
        m_prompts.showNotice(
            QStringLiteral("Your last session will be offered again the next time Vistrola starts."));
        if (m_isDirty) {
            scheduleAutosave();
        }
        return;
    }
    // The work goes on in the file it came from; an earlier run's session the own file held waits
    // there for the next start.
    if (offer.file) {
        if (!offer.file->isOwn()) {
            m_ownSessionPutOff = false;
        }
        offer.file->adoptAsOwn();
    }
    const QList<CanvasElement> arrived = m_document.elements();
    restore(*file, *offer.session);
    if (arrived.isEmpty() && m_document.fileURL() == offer.session->source) {
        m_recoveryFileHoldsEdits = m_edits;
    }
    // What arrived meanwhile joins the restored canvas instead of going with the one it replaces.
    if (!arrived.isEmpty()) {
        m_document.pasteElements(arrived);
    }
    Q_EMIT restoreProgress(0, 0);
    tellSessionsLeftForLater(countWaitingSessions(m_sessionsPassed));
}

void DocumentFiles::restore(const CanvasFile& file, const OfferedSession& session) {
    m_isApplyingFile = true;
    m_document.applyFile(file);
    setFilePath(sourceStillValid(session));
    m_isApplyingFile = false;
    setDirty(true);
}

void DocumentFiles::tellKeptAside(const QString& keptAside) {
    if (!keptAside.isEmpty()) {
        m_prompts.showNotice(
            QStringLiteral("Your last session couldn\u2019t be read; it was kept in %1.").arg(keptAside));
    }
}

void DocumentFiles::tellSessionsLeftForLater(int count) {
    if (count == 1) {
        m_prompts.showNotice(
            QStringLiteral("Another unsaved session will be offered the next time Vistrola starts."));
    } else if (count > 1) {
        m_prompts.showNotice(
            QStringLiteral("%1 more unsaved sessions are kept; Vistrola offers them when it next starts.")
                .arg(count));
    }
}
