/*
 * Tracks whether the canvas has unsaved changes, which file it belongs to and which files were
 * used recently. Change signals from the document lead to markDirty, which counts the edit, raises
 * the dirty flag and schedules an autosave; markClean undoes this and clears the recovery session.
 * The constructor wires these signals together with the autosave timer and the session writer's
 * results. The recent list is loaded from the preferences once and stored again after each
 * addition.
 */
#include "Editor/Files/DocumentFiles.h"

#include "Document/Document/CanvasDocument.h"
#include "Document/File/CanvasFile.h"
#include "Document/File/CanvasFileError.h"
#include "Document/File/SessionRecovery.h"
#include "Editor/Files/AnnouncedOnceASlice.h"
#include "Platform/BoundedFileRead.h"
#include "Platform/FileStamp.h"
#include "Platform/InputLimits.h"
#include "Platform/Preferences.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>

namespace {

const QString recentKey = QStringLiteral("vistrola.recentDocuments");
constexpr int maxRecentPaths = 10;

QStringList storedRecentPaths() {
    QStringList paths;
    if (const std::optional<QString> stored = Preferences::shared().stringValue(recentKey)) {
        // Text that is not valid JSON, or not an array, yields an empty array here, so a damaged
        // preference gives an empty list.
        for (const QJsonValue& value : QJsonDocument::fromJson(stored->toUtf8()).array()) {
            if (value.isString() && !value.toString().isEmpty()) {
                paths.append(value.toString());
            }
        }
    }
    return paths.mid(0, maxRecentPaths);
}

} // namespace

DocumentFiles::DocumentFiles(CanvasDocument& document, DocumentPrompts& prompts,
                             std::chrono::milliseconds autosaveDelay, QObject* parent)
    : QObject(parent), m_document(document), m_prompts(prompts), m_recentPaths(storedRecentPaths()) {
    m_placing.setSliceScope(announcedOnceASlice(document));
    m_autosaveTimer.setSingleShot(true);
    m_autosaveTimer.setInterval(autosaveDelay);
    connect(&m_autosaveTimer, &QTimer::timeout, this, &DocumentFiles::autosave);
    connect(&m_sessionWriter, &SessionWriter::written, this, [this](const std::optional<QUrl>& source) {
        recordRecoveredSessionSource(source);
        // A successful write resets the flag, so a later failure counts as a new one.
        m_toldAutosaveFailure = false;
    });
    connect(&m_sessionWriter, &SessionWriter::failed, this, &DocumentFiles::tellAutosaveFailed);
    // Edits of the drawing count; selection, tools, zoom and the like do not.
    connect(&m_document, &CanvasDocument::elementsChanged, this, &DocumentFiles::markDirty);
    connect(&m_document, &CanvasDocument::settingsChanged, this, &DocumentFiles::markDirty);
    connect(&m_document, &CanvasDocument::counterSizeChanged, this, &DocumentFiles::markDirty);
    connect(&m_document, &CanvasDocument::fileURLChanged, this, [this] {
        Q_EMIT filePathChanged(filePath());
        Q_EMIT canRevertChanged();
    });
    // Looked up before this object has written any session, so a file found here was left from
    // earlier.
    m_sessionAwaitsOffer = QFileInfo::exists(recoveredSessionPath());
}

DocumentFiles::~DocumentFiles() {
    stopRestoring();
    // An autosave handed over but not yet written is written before the program goes.
    m_sessionWriter.flush();
}

QString DocumentFiles::filePath() const {
    const std::optional<QUrl>& url = m_document.fileURL();
    return url ? url->toLocalFile() : QString();
}

QString DocumentFiles::displayName() const {
    const QString path = filePath();
    if (path.isEmpty()) {
        return QStringLiteral("this canvas");
    }
    // Only the last extension goes: "a.b.vistrola" is "a.b".
    return QFileInfo(path).completeBaseName();
}

bool DocumentFiles::hasContent() const {
    return !m_document.elements().isEmpty() || m_document.fileURL().has_value();
}

void DocumentFiles::markDirty() {
    // Putting a file on the canvas also fires the document's change signals; without this guard,
    // loading would count as an edit.
    if (m_isApplyingFile) {
        return;
    }
    m_holdsOnlyACapture = false;
    ++m_edits;
    setDirty(true);
    scheduleAutosave();
}

void DocumentFiles::markClean() {
    setDirty(false);
    // Stopped before the session is cleared, so that a waiting autosave cannot come due
    // afterwards.
    m_autosaveTimer.stop();
    clearSession();
    letGoOfReplacedWorkBackOnCanvas();
}

void DocumentFiles::noteCanvasHoldsOnlyACapture() {
    m_holdsOnlyACapture = true;
}

bool DocumentFiles::holdsWorkKeptNowhereElse() const {
    // The two flags are tested first because matchesSavedFile reads and parses the whole file. A
    // canvas changed and then changed back is still dirty, yet equals its file and gives false.
    return m_isDirty && !m_holdsOnlyACapture && !matchesSavedFile();
}

bool DocumentFiles::matchesSavedFile() const {
    const QString path = filePath();
    if (path.isEmpty()) {
        return false;
    }
    const std::optional<QByteArray> bytes = readFileWithin(path, InputLimits::maxCanvasFileBytes);
    if (!bytes) {
        // A file that is unreadable, too large or malformed counts as not matching, so the work is
        // treated as kept nowhere else.
        return false;
    }
    try {
        return CanvasFile::fromJsonData(*bytes) == m_document.canvasFile();
    } catch (const CanvasFileError&) {
        return false;
    }
}

void DocumentFiles::setDirty(bool dirty) {
    if (!dirty) {
        // Cleared ahead of the early return, so it also happens when the canvas was already clean.
        m_holdsOnlyACapture = false;
    }
    if (m_isDirty == dirty) {
        return;
    }
    m_isDirty = dirty;
    Q_EMIT isDirtyChanged(dirty);
    Q_EMIT canRevertChanged();
}

void DocumentFiles::setFilePath(const std::optional<QString>& path) {
    // The version on disk that this canvas was read from or saved to, so Save can tell when another
    // program has changed it since.
    m_savedStamp = path ? fileStampOf(*path) : std::nullopt;
    m_document.setFileURL(path ? std::optional<QUrl>(QUrl::fromLocalFile(*path)) : std::nullopt);
}

void DocumentFiles::noteRecent(const QString& path) {
    const QString absolute = QFileInfo(path).absoluteFilePath();
    // Removing before prepending keeps each path once: with A, B, C stored, noting C gives C, A,
    // B. An eleventh path pushes out the oldest.
    m_recentPaths.removeAll(absolute);
    m_recentPaths.prepend(absolute);
    m_recentPaths = m_recentPaths.mid(0, maxRecentPaths);
    Preferences::shared().setValue(
        recentKey,
        QString::fromUtf8(
            QJsonDocument(QJsonArray::fromStringList(m_recentPaths)).toJson(QJsonDocument::Compact)));
    Q_EMIT recentPathsChanged();
}

void DocumentFiles::clearRecents() {
    m_recentPaths.clear();
    Preferences::shared().remove(recentKey);
    Q_EMIT recentPathsChanged();
}
