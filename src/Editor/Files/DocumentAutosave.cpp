#include "Document/Document/CanvasDocument.h"
#include "Document/File/CanvasFile.h"
#include "Document/File/CanvasFileError.h"
#include "Document/File/SessionRecovery.h"
#include "Editor/Files/DocumentFiles.h"
#include "Editor/Files/WorkWhileWindowAnswers.h"
#include "Platform/WorkerThreads.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QPointer>
#include <QScopedValueRollback>
#include <QThreadPool>
#include <algorithm>
#include <memory>

namespace {

// "1 object" or "<n> objects".
QString objectCount(qsizetype count) {
    return count == 1 ? QStringLiteral("1 object") : QStringLiteral("%1 objects").arg(count);
}

// The source a restored canvas may take back: only while the file is still there and unchanged
// since the recovery file was written, so that a later Save cannot overwrite newer work.
std::optional<QString> sourceStillValid(const RecoveredSession& session) {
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

void DocumentFiles::scheduleAutosave() {
    m_autosaveTimer.start();
}

void DocumentFiles::autosave() {
    if (m_writing || m_askingToRestore) {
        scheduleAutosave();
        return;
    }
    // Only the snapshot is taken here: its values are shared with the canvas, not copied, and the
    // encoding and the write happen on the writer's thread.
    const CanvasFile file = m_document.canvasFile();
    if (file.elements.isEmpty() && !m_document.fileURL()) {
        clearSession();
        return;
    }
    keepUnofferedSessionAside();
    try {
        m_sessionWriter.write(preparedRecoveredSessionPath(), file, m_document.fileURL());
    } catch (const CanvasFileError& error) {
        tellAutosaveFailed(error.message());
    }
}

void DocumentFiles::tellAutosaveFailed(const QString& message) {
    // Said once: every later edit retries quietly until a write succeeds again.
    if (!m_toldAutosaveFailure) {
        m_toldAutosaveFailure = true;
        m_prompts.showNotice(QStringLiteral("Couldn\u2019t save %1: %2").arg(displayName(), message));
    }
}

void DocumentFiles::writeSession(const CanvasFile& file) {
    m_sessionWriter.settle();
    keepUnofferedSessionAside();
    const std::optional<QUrl> source = m_document.fileURL();
    const QString path = preparedRecoveredSessionPath();
    const quint64 editsBefore = m_edits;
    {
        const QScopedValueRollback writing(m_writing, true);
        workWhileWindowAnswers<bool>([path, file] {
            writeRecoveryFile(path, file);
            return true;
        });
    }
    recordRecoveredSessionSource(source);
    if (m_edits != editsBefore) {
        // Pictures handed over while it was written: they go in with the next autosave.
        scheduleAutosave();
    }
}

void DocumentFiles::clearSession() {
    m_sessionWriter.settle();
    keepUnofferedSessionAside();
    clearRecoveredSession();
}

void DocumentFiles::keepUnofferedSessionAside() {
    if (!m_sessionAwaitsOffer) {
        return;
    }
    m_sessionAwaitsOffer = false;
    m_sessionWriter.settle();
    const QString kept = keepRecoveredSessionAside();
    if (!kept.isEmpty()) {
        m_prompts.showNotice(QStringLiteral("Your last session was kept in %1.").arg(kept));
    }
}

bool DocumentFiles::writeSessionNow() {
    m_autosaveTimer.stop();
    m_sessionWriter.settle();
    // Made to write while a session is offered (the program ends): the session is kept aside first.
    m_sessionAwaitsOffer = m_sessionAwaitsOffer || m_askingToRestore;
    const CanvasFile file = m_document.canvasFile();
    try {
        if (file.elements.isEmpty() && !m_document.fileURL()) {
            clearSession();
        } else {
            writeSession(file);
        }
        m_toldAutosaveFailure = false;
        return true;
    } catch (const CanvasFileError& error) {
        tellAutosaveFailed(error.message());
        return false;
    }
}

void DocumentFiles::resetToNewCanvas(bool keepUndo) {
    if (m_isDirty && hasContent()) {
        writeSessionNow();
    }
    m_isApplyingFile = true;
    m_document.newCanvas();
    if (!keepUndo) {
        m_document.clearHistory();
    }
    setFilePath(std::nullopt);
    m_isApplyingFile = false;
    setDirty(false);
    m_autosaveTimer.stop();
}

bool DocumentFiles::startFreshCanvasForCapture() {
    if (!hasContent()) {
        return false;
    }
    // The recovery file moves aside below: no write of the old canvas may land after that.
    m_sessionWriter.settle();
    const bool hadElements = !m_document.elements().isEmpty();
    if (holdsWorkKeptNowhereElse()) {
        // Moved out of the way of the new canvas's autosaves before the canvas goes; without a file
        // of its own the work stays on the canvas rather than be written over.
        std::optional<OrphanedSession> held;
        if (writeSessionNow()) {
            held = holdRecoveredSessionForLater();
        }
        if (!held) {
            m_prompts.showNotice(QStringLiteral("No room is left to keep this canvas for later, so the "
                                                "capture was added to it."));
            return false;
        }
        QSet<QUuid> elementIDs;
        for (const CanvasElement& element : m_document.elements()) {
            elementIDs.insert(element.id);
        }
        m_replacedWork.push_back({std::move(*held), elementIDs});
        // Its held file has it: the reset writes nothing over the own file.
        setDirty(false);
    }
    resetToNewCanvas(true);
    return hadElements;
}

void DocumentFiles::letGoOfReplacedWorkBackOnCanvas() {
    const QList<CanvasElement>& elements = m_document.elements();
    std::erase_if(m_replacedWork, [&elements](ReplacedWork& work) {
        const bool back =
            std::any_of(elements.begin(), elements.end(), [&work](const CanvasElement& element) {
                return work.elementIDs.contains(element.id);
            });
        if (back) {
            work.file.remove();
        }
        return back;
    });
}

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
    keepUnofferedSessionAside();
    return false;
}

void DocumentFiles::offerSessionRestore() {
    if (!beginSessionOffer()) {
        return;
    }
    std::vector<OrphanedSession> orphans = claimOrphanedSessions();
    std::vector<RecoveryFileRead> reads{readRecoveryFile(recoveredSessionPath())};
    for (const OrphanedSession& orphan : orphans) {
        reads.push_back(readRecoveryFile(orphan.path()));
    }
    offerReadSessions(reads, orphans);
}

void DocumentFiles::offerSessionRestoreAfterReading() {
    if (!beginSessionOffer()) {
        return;
    }
    // Claimed here, so that no copy starting meanwhile offers them too; read on a worker thread, so
    // that a large recovery file never holds up the window.
    auto orphans = std::make_shared<std::vector<OrphanedSession>>(claimOrphanedSessions());
    QStringList paths{recoveredSessionPath()};
    for (const OrphanedSession& orphan : *orphans) {
        paths.append(orphan.path());
    }
    QPointer<DocumentFiles> self(this);
    workerThreads().start([self, paths, orphans] {
        std::vector<RecoveryFileRead> reads;
        for (const QString& path : paths) {
            reads.push_back(readRecoveryFile(path));
        }
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, orphans, reads] {
                if (self && self->isMomentToOfferSessions()) {
                    self->offerReadSessions(reads, *orphans);
                }
            },
            Qt::QueuedConnection);
    });
}

void DocumentFiles::offerReadSessions(const std::vector<RecoveryFileRead>& reads,
                                      std::vector<OrphanedSession>& orphans) {
    // This process's own recovery file and each file that another copy left when it ended are
    // offered, the one that has waited longest first; copies still running keep theirs untouched.
    // One restored canvas fills this window: the files after it wait for the next start, and come
    // there before the work this process goes on to write, so each one's turn does come.
    struct Offer {
        RecoveredSession session;
        // Index into `orphans`, none for the own file.
        std::optional<std::size_t> orphan;
    };
    std::vector<Offer> offers;
    m_sessionWriter.settle();
    QString keptAside;
    const std::optional<RecoveredSession> own = takeUpRecoveredSession(reads.front(), &keptAside);
    m_sessionAwaitsOffer = false;
    tellKeptAside(keptAside);
    if (own && !own->file.elements.isEmpty()) {
        offers.push_back({*own, std::nullopt});
    }
    for (std::size_t index = 0; index < orphans.size(); ++index) {
        QString orphanKeptAside;
        const std::optional<RecoveredSession> session =
            orphans[index].takeUp(reads[index + 1], &orphanKeptAside);
        tellKeptAside(orphanKeptAside);
        if (!session) {
            continue;
        }
        if (session->file.elements.isEmpty()) {
            orphans[index].remove();
            continue;
        }
        offers.push_back({*session, index});
    }
    std::stable_sort(offers.begin(), offers.end(),
                     [](const Offer& a, const Offer& b) { return a.session.written < b.session.written; });
    for (std::size_t index = 0; index < offers.size(); ++index) {
        const Offer& offer = offers[index];
        // Pictures handed over while the person is asked wait in the canvas, and its autosave too.
        m_askingToRestore = true;
        const bool restoring = askToRestore(offer.session, offers.size() - index - 1);
        m_askingToRestore = false;
        if (m_isDirty) {
            scheduleAutosave();
        }
        if (!restoring) {
            if (offer.orphan) {
                orphans[*offer.orphan].remove();
            } else {
                clearRecoveredSession();
            }
            continue;
        }
        // The work goes on in the file it came from.
        if (offer.orphan) {
            orphans[*offer.orphan].adoptAsOwn();
        }
        const QList<CanvasElement> arrived = m_document.elements();
        restore(offer.session);
        // What arrived while asking joins the restored canvas instead of going with the one it replaces.
        if (!arrived.isEmpty()) {
            m_document.pasteElements(arrived);
        }
        tellSessionsLeftForLater(offers.size() - index - 1);
        return;
    }
}

void DocumentFiles::tellKeptAside(const QString& keptAside) {
    if (!keptAside.isEmpty()) {
        m_prompts.showNotice(
            QStringLiteral("Your last session couldn\u2019t be read; it was kept in %1.").arg(keptAside));
    }
}

void DocumentFiles::tellSessionsLeftForLater(std::size_t count) {
    if (count == 1) {
        m_prompts.showNotice(
            QStringLiteral("Another unsaved session will be offered the next time Vistrola starts."));
    } else if (count > 1) {
        m_prompts.showNotice(
            QStringLiteral("%1 more unsaved sessions are kept; Vistrola offers them when it next starts.")
                .arg(count));
    }
}

bool DocumentFiles::askToRestore(const RecoveredSession& session, std::size_t othersWaiting) {
    const QString place = session.source
                              ? QStringLiteral("\u201C%1\u201D")
                                    .arg(QFileInfo(session.source->toLocalFile()).completeBaseName())
                              : QStringLiteral("an unsaved canvas");
    QString informative = QStringLiteral("Vistrola closed with %1 on %2 that were never saved.")
                              .arg(objectCount(session.file.elements.size()), place);
    // So that Start Fresh is not taken to give up every session at once.
    if (othersWaiting == 1) {
        informative +=
            QStringLiteral("\n\nAnother unsaved session is kept too; Vistrola offers it after this one.");
    } else if (othersWaiting > 1) {
        informative +=
            QStringLiteral("\n\n%1 more unsaved sessions are kept too; Vistrola offers them after this one.")
                .arg(othersWaiting);
    }
    return m_prompts.confirm(QStringLiteral("vistrola.restoreSession"),
                             QStringLiteral("Restore your last session?"), informative,
                             QStringLiteral("Restore"), QStringLiteral("Start Fresh"));
}

void DocumentFiles::restore(const RecoveredSession& session) {
    m_isApplyingFile = true;
    m_document.applyFile(session.file);
    setFilePath(sourceStillValid(session));
    m_isApplyingFile = false;
    setDirty(true);
}

bool DocumentFiles::shouldQuit() {
    if (!m_isDirty || !hasContent()) {
        return true;
    }
    // Whatever is asked next, the work is in the recovery file first.
    const bool safe = writeSessionNow();
    if (safe && filePath().isEmpty()) {
        letGoOfReplacedWorkBackOnCanvas();
        return true;
    }
    switch (askToSaveChanges(QStringLiteral("quit"))) {
    case SaveChangesChoice::save:
        return save();
    case SaveChangesChoice::discard:
        clearSession();
        return true;
    case SaveChangesChoice::cancel:
        return false;
    }
    return false;
}
