#include "Document/Document/CanvasDocument.h"
#include "Document/File/CanvasFile.h"
#include "Document/File/CanvasFileError.h"
#include "Document/File/SessionRecovery.h"
#include "Editor/Files/DocumentFiles.h"

#include <QDateTime>
#include <QFileInfo>

namespace {

// "1 object" or "<n> objects".
QString objectCount(qsizetype count) {
    return count == 1 ? QStringLiteral("1 object") : QStringLiteral("%1 objects").arg(count);
}

// The source a restored canvas may take back: only while the file is still there and unchanged
// since the recovery file was written, so that a later Save cannot overwrite newer work.
std::optional<QString> sourceStillValid(const std::optional<QUrl>& source) {
    if (!source) {
        return std::nullopt;
    }
    const QFileInfo file(source->toLocalFile());
    const QFileInfo session(recoveredSessionPath());
    if (!file.isFile() || file.lastModified() > session.lastModified()) {
        return std::nullopt;
    }
    return file.filePath();
}

} // namespace

void DocumentFiles::scheduleAutosave() {
    m_autosaveTimer.start();
}

void DocumentFiles::writeSession(const CanvasFile& file) {
    keepUnofferedSessionAside();
    const std::optional<QUrl>& source = m_document.fileURL();
    writeRecoveredSession(file, source);
}

void DocumentFiles::clearSession() {
    keepUnofferedSessionAside();
    clearRecoveredSession();
}

void DocumentFiles::keepUnofferedSessionAside() {
    if (!m_sessionAwaitsOffer) {
        return;
    }
    m_sessionAwaitsOffer = false;
    const QString kept = keepRecoveredSessionAside();
    if (!kept.isEmpty()) {
        m_prompts.showNotice(QStringLiteral("Your last session was kept in %1.").arg(kept));
    }
}

bool DocumentFiles::writeSessionNow() {
    m_autosaveTimer.stop();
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
        // Said once: every later edit retries quietly until a write succeeds again.
        if (!m_toldAutosaveFailure) {
            m_toldAutosaveFailure = true;
            m_prompts.showNotice(
                QStringLiteral("Couldn\u2019t save %1: %2").arg(displayName(), error.message()));
        }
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
    const bool hadElements = !m_document.elements().isEmpty();
    resetToNewCanvas(true);
    return hadElements;
}

void DocumentFiles::offerSessionRestore() {
    if (m_didOfferSessionRestore) {
        return;
    }
    m_didOfferSessionRestore = true;
    if (!m_document.elements().isEmpty() || m_launchedToOpenFiles) {
        // Not the moment to ask; the earlier work is kept aside rather than overwritten later.
        keepUnofferedSessionAside();
        return;
    }
    QString keptAside;
    const std::optional<RecoveredSession> session = loadRecoveredSession(&keptAside);
    m_sessionAwaitsOffer = false;
    if (!keptAside.isEmpty()) {
        m_prompts.showNotice(
            QStringLiteral("Your last session couldn\u2019t be read; it was kept in %1.").arg(keptAside));
    }
    if (!session || session->file.elements.isEmpty()) {
        return;
    }
    const QString place = session->source
                              ? QStringLiteral("\u201C%1\u201D")
                                    .arg(QFileInfo(session->source->toLocalFile()).completeBaseName())
                              : QStringLiteral("an unsaved canvas");
    const bool restore = m_prompts.confirm(
        QStringLiteral("vistrola.restoreSession"), QStringLiteral("Restore your last session?"),
        QStringLiteral("Vistrola closed with %1 on %2 that were never saved.")
            .arg(objectCount(session->file.elements.size()), place),
        QStringLiteral("Restore"), QStringLiteral("Start Fresh"));
    if (!restore) {
        clearRecoveredSession();
        return;
    }
    m_isApplyingFile = true;
    m_document.applyFile(session->file);
    setFilePath(sourceStillValid(session->source));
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
