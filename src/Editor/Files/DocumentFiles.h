#pragma once

#include "Document/File/SessionRecovery.h"
#include "Editor/Files/DocumentPrompts.h"
#include "Editor/Files/SessionWriter.h"
#include "Editor/Files/SlicedWork.h"
#include "Platform/FileStamp.h"

#include <QObject>
#include <QSet>
#include <QStringList>
#include <QTimer>
#include <QUuid>
#include <chrono>
#include <memory>
#include <optional>
#include <vector>

class CanvasDocument;
class PictureDecodeBudget;

// The file side of the one canvas of the process: whether it has unsaved changes, the file it
// belongs to, the recent files, the file commands (New, Open, Save, Save As, Revert), the autosave
// into the recovery file, the offer to restore it after a crash and the decision to quit.
//
// The user's own file is written only by Save and Save As. An autosave, titled or not, goes into the
// recovery file (with the canvas's file as its source), so Revert to Saved always goes back to what
// the user saved, and a crash loses nothing.
class DocumentFiles : public QObject {
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds defaultAutosaveDelay{1500};

    DocumentFiles(CanvasDocument& document, DocumentPrompts& prompts,
                  std::chrono::milliseconds autosaveDelay = defaultAutosaveDelay, QObject* parent = nullptr);
    ~DocumentFiles() override;

    bool isDirty() const { return m_isDirty; }
    // The canvas file's path, empty for an untitled canvas.
    QString filePath() const;
    // The name in alerts: the file's name without its extension, or "this canvas".
    QString displayName() const;
    // Elements on the canvas, or a file behind it.
    bool hasContent() const;
    QStringList recentPaths() const { return m_recentPaths; }

    void markDirty();
    void markClean();
    void noteRecent(const QString& path);
    void clearRecents();

    // File commands.
    void newCanvas();
    void showOpenPanel();
    // Opens the first canvas file of the list (after the save-changes question) and adds every
    // picture of the list to the canvas. The pictures are read and decoded on a worker thread and
    // placed a slice at a time, so that the window answers however many there are.
    void open(const QStringList& paths);
    // The same, with the canvas file read on a worker thread first too (files named when the program
    // starts, or handed over by another start).
    void openAfterReading(const QStringList& paths);
    // Adds the pictures chosen in a panel to the canvas, one "Add Image" step each, as `open` does.
    void importImages();
    // Pictures read or waiting to be placed.
    bool isAddingPictures() const { return m_picturesBeingRead > 0 || m_placing.waiting() > 0; }
    // Save and Save As encode and write the canvas on another thread; the window paints and answers
    // meanwhile, taking no input. Pictures handed over during the write leave the canvas unsaved.
    bool save();
    bool saveAs();
    void revertToSaved();
    bool canRevert() const;

    // Autosave, recovery and quitting.
    // 1.5 s after the last edit the canvas goes into the recovery file, encoded and written on a
    // worker thread.
    void scheduleAutosave();
    // The autosave waits, or its write has not finished yet.
    bool isAutosavePending() const { return m_autosaveTimer.isActive() || m_sessionWriter.isBusy(); }
    // Puts the canvas into the recovery file now, written on another thread as Save is (a later
    // autosave's write still waiting is dropped); true when the work is safe on disk.
    bool writeSessionNow();
    // Replaces the canvas with an empty untitled one after putting unsaved work into a recovery
    // file of its own, which the new canvas's autosaves leave alone and a later start offers unless
    // the work comes back with Undo first; true when the replaced canvas had elements. A capture
    // left as it came (the recent captures keep it) or a canvas that still matches its saved file
    // takes no such file. When no file can be had for the work, the canvas stays, with a notice,
    // and the capture goes onto it: false then.
    bool startFreshCanvasForCapture();
    // The capture just placed is all the canvas holds; the next edit ends that.
    void noteCanvasHoldsOnlyACapture();
    // Offers the recovery files that ended runs left, one at a time, the one written last first;
    // call once the editor window is on screen. Each file is claimed while it is offered, so that a
    // copy starting at the same time offers another. Restore decodes the session's pictures and
    // puts it on the canvas; the files after it wait for the next start. Start Fresh deletes the
    // file and offers the next. A question that goes without an answer (Escape, its window closed,
    // the program quit or told to end) leaves every file as it was, for the next start to offer.
    // Files are read, and pictures decoded, on the calling thread.
    void offerSessionRestore();
    // The same with the files read on a worker thread, and the pictures decoded side by side on
    // worker threads once Restore is chosen: the question comes as soon as what it names is read,
    // and the window answers throughout. The recovery file stays as it is until the restored
    // canvas is on the canvas.
    void offerSessionRestoreAfterReading();
    // Reads the recovery file the offer will ask about first on a worker thread, while the window
    // is being made, claiming nothing: when the offer comes and finds the file as it was read, it
    // asks at once.
    void readNextSessionAhead();
    // The pictures of a restored session are being decoded.
    bool isRestoringSession() const { return m_restoreJob != nullptr; }
    // Files handed to the program at start: the restore offer then stays away.
    void setLaunchedToOpenFiles(bool launched) { m_launchedToOpenFiles = launched; }
    // Whether the program may quit now, after saving or asking as needed.
    bool shouldQuit();

Q_SIGNALS:
    void isDirtyChanged(bool dirty);
    // The canvas file's path, empty when untitled.
    void filePathChanged(const QString& path);
    void recentPathsChanged();
    void canRevertChanged();
    // The pictures of a session being restored: `decoded` of `total` so far. `total` is 0 once the
    // session is on the canvas or given up.
    void restoreProgress(int decoded, int total);

private:
    SaveChangesChoice askToSaveChanges(const QString& action);
    // Runs `next` when there are no unsaved changes, or once they are saved or given up.
    bool confirmDiscardingChanges(const QString& action);
    // A file named to be opened, read and decoded on any thread, or why it gave nothing.
    struct FileRead;
    static FileRead readCanvasAt(const QString& path);
    static FileRead readPictureAt(const QString& path, PictureDecodeBudget& budget);
    static QList<FileRead> readPicturesAt(const QStringList& paths);
    // Measures what the file will store of the reads' pictures, when measureBeforePlacing says
    // `beforePlacing`; whether it did.
    static bool measurePictures(const QList<FileRead>& reads, bool beforePlacing);
    bool takeCanvas(const FileRead& read);
    void takePicture(const FileRead& read);
    bool readCanvasFile(const QString& path);
    void apply(const CanvasFile& file, const std::optional<QString>& path);
    void addImages(const QStringList& paths);
    // Queues the reads' pictures (and alerts for those that gave none) to be placed a slice at a time.
    void placePictures(const QList<FileRead>& reads);
    bool write(const QString& path);
    void setDirty(bool dirty);
    void setFilePath(const std::optional<QString>& path);
    void resetToNewCanvas(bool keepUndo);
    // Before the recovery file is written or removed: an earlier run's session it still holds goes
    // out of the way instead of being lost. One offered or being restored moves into a slot of its
    // own, one left for a later start too (where that start offers it); one never offered is kept
    // aside under a dated name.
    void keepUnofferedSessionAside();
    // Moves the own file's session, if there is one, into a slot of its own held by this process;
    // when no slot is free it is kept aside under a dated name, with a notice.
    std::optional<OrphanedSession> holdOwnSessionForLater();
    void writeSession(const CanvasFile& file);
    // The timer's autosave: the canvas handed to the session writer.
    void autosave();
    void tellAutosaveFailed(const QString& message);
    bool beginSessionOffer();
    bool isMomentToOfferSessions();
    // Claims the next file to offer and reads it (on a worker thread when offers read aside), or
    // takes what was read of it ahead.
    void offerNextSession();
    struct ReadAhead;
    void askAboutReadAhead(const ReadAhead& ahead);
    void readClaimedSession(const QString& path);
    // Asks about the claimed file, as `read` found it.
    void askAboutSession(const RecoveryFileRead& read);
    // `othersWaiting`: how many more sessions wait after this one.
    RestoreChoice askToRestore(const OfferedSession& session, int othersWaiting);
    struct RestoreJob;
    void beginRestoring();
    void pictureRestored(const std::shared_ptr<RestoreJob>& job);
    void finishRestoring(const std::shared_ptr<RestoreJob>& job);
    // Pictures not begun are left: the program is ending.
    void stopRestoring();
    void restore(const CanvasFile& file, const OfferedSession& session);
    void tellKeptAside(const QString& keptAside);
    void tellSessionsLeftForLater(int count);
    void clearSession();
    // A replaced canvas's work that Undo put back on the canvas is kept by the canvas's own
    // recovery file or its saved file from now on: its separate file goes.
    void letGoOfReplacedWorkBackOnCanvas();
    // Unsaved work that no file or recent capture keeps, should the canvas go.
    bool holdsWorkKeptNowhereElse() const;
    bool matchesSavedFile() const;

    CanvasDocument& m_document;
    DocumentPrompts& m_prompts;
    bool m_isDirty = false;
    // Counts the edits, so a save can tell whether the canvas changed while it was written.
    quint64 m_edits = 0;
    // A save or a write of the recovery file is under way, its window still answering: an autosave
    // that comes due meanwhile waits for it.
    bool m_writing = false;
    QStringList m_recentPaths;
    QTimer m_autosaveTimer;
    SessionWriter m_sessionWriter;
    SlicedWork m_placing;
    int m_picturesBeingRead = 0;
    bool m_isApplyingFile = false;
    bool m_didOfferSessionRestore = false;
    bool m_launchedToOpenFiles = false;
    // The own recovery file holds an earlier run's session: never offered yet, or left for a later
    // start (not reached, or its question went without an answer).
    bool m_sessionAwaitsOffer = false;
    bool m_ownSessionPutOff = false;
    // The first question was asked (or nothing was left to ask about).
    bool m_offersBegun = false;
    bool m_offersReadAside = false;
    // The file offered or being restored, and what it holds once taken up; no file when the own
    // file's session had to be kept aside meanwhile.
    struct SessionOffer {
        std::optional<OrphanedSession> file;
        std::optional<OfferedSession> session;
    };
    std::optional<SessionOffer> m_offer;
    // The slots offered or looked at in this run.
    QSet<int> m_sessionsPassed;
    // A recovery file read ahead of its offer; `read` none while it is being read, `awaited` when
    // the offer waits for it.
    struct ReadAhead {
        QString path;
        std::optional<RecoveryFileRead> read;
        bool awaited = false;
    };
    std::shared_ptr<ReadAhead> m_readAhead;
    std::shared_ptr<RestoreJob> m_restoreJob;
    // A session is being offered or restored: until it is on the canvas, the recovery file holds it
    // alone (autosaves wait).
    bool m_offerUnderWay = false;
    // The own recovery file holds the canvas as it was after this many edits: a session restored
    // from it, which a quit need not write again.
    std::optional<quint64> m_recoveryFileHoldsEdits;
    bool m_toldAutosaveFailure = false;
    bool m_holdsOnlyACapture = false;
    std::optional<FileStamp> m_savedStamp;
    struct ReplacedWork {
        OrphanedSession file;
        QSet<QUuid> elementIDs;
    };
    std::vector<ReplacedWork> m_replacedWork;
};
