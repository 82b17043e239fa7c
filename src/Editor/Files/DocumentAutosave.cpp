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
#include <utility>

void DocumentFiles::scheduleAutosave() {
    m_autosaveTimer.start();
}

void DocumentFiles::autosave() {
    if (m_writing || m_offerUnderWay) {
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
    if (m_offer && m_offer->file && m_offer->file->isOwn()) {
        // Offered or being restored: it stays held by this process, in its new place.
        m_offer->file = holdOwnSessionForLater();
    }
    if (std::exchange(m_ownSessionPutOff, false)) {
        // Let go of at once: the next start offers it, or a copy starting meanwhile.
        holdOwnSessionForLater();
    }
    if (!std::exchange(m_sessionAwaitsOffer, false)) {
        return;
    }
    m_sessionWriter.settle();
    const QString kept = keepRecoveredSessionAside();
    if (!kept.isEmpty()) {
        m_prompts.showNotice(QStringLiteral("Your last session was kept in %1.").arg(kept));
    }
}

std::optional<OrphanedSession> DocumentFiles::holdOwnSessionForLater() {
    m_sessionWriter.settle();
    if (!QFileInfo::exists(recoveredSessionPath())) {
        return std::nullopt;
    }
    std::optional<OrphanedSession> held = holdRecoveredSessionForLater();
    if (!held) {
        const QString kept = keepRecoveredSessionAside();
        if (!kept.isEmpty()) {
            m_prompts.showNotice(QStringLiteral("Your last session was kept in %1.").arg(kept));
        }
    }
    return held;
}

bool DocumentFiles::writeSessionNow() {
    m_autosaveTimer.stop();
    m_sessionWriter.settle();
    // A session just restored, unchanged since: its file holds it already, however large it is
    // (one that stands at the name as a link to a file elsewhere is still replaced by a file of ours).
    const QFileInfo own(recoveredSessionPath());
    if (m_recoveryFileHoldsEdits == m_edits && own.isFile() && !own.isSymLink()) {
        return true;
    }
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
