#pragma once

#include "Document/File/CanvasFile.h"
#include "Document/File/CanvasFileOutline.h"

#include <QDateTime>
#include <QSet>
#include <QString>
#include <QUrl>
#include <memory>
#include <optional>
#include <vector>

class ProcessFileLock;

// The recovery file that mirrors the open canvas, so unsaved work survives a crash or a quit
// without saving. It lives in the program's data folder (never a shared temporary folder), holds the
// bytes of a canvas file, and the preference "vistrola.autosave.source" remembers which saved file the
// canvas came from.
//
// Each running process owns one recovery file, held with a lock beside it ("<file>.lock") for as
// long as the process runs: the first writes "Recovered Session.vistrola", one running at the same
// time "Recovered Session 2.vistrola" (source preference "vistrola.autosave.source.2"), and so on,
// past the slots that replaced work held for later may fill and those whose file waits to be
// offered.
// A process never reads, moves, overwrites or deletes a recovery file whose lock another process
// holds. A file whose lock nobody holds was left by a process that has ended, by a quit or a crash:
// a starting process takes over its lock while it offers it, one file at a time, so that copies
// starting together each offer a file of their own.
//
// The recovery file is private to the program: whatever stands at its name (a link to a file
// elsewhere, a pipe) is replaced by a new file, never written through, and only a regular file is
// read from it.

struct RecoveredSession {
    CanvasFile file;
    std::optional<QUrl> source;
    // When the recovery file was written.
    QDateTime written;
};

// A recovery file taken up to be offered: what it holds read but for its pictures' pixels, which
// are decoded once the person has chosen to restore it.
struct OfferedSession {
    CanvasFileOutline file;
    std::optional<QUrl> source;
    QDateTime written;
};

// What reading a recovery file found, before it is taken up: the read may run on any thread, taking
// it up (setting aside a file that cannot be used, reading the source preference) on the GUI thread.
struct RecoveryFileRead {
    bool exists = false;
    // None when the file exists but cannot be used.
    std::optional<CanvasFileOutline> file;
    QDateTime written;
};

// Reads a recovery file but for its pictures' pixels: only a regular file within the canvas file
// limit, never waiting on anything else that stands at its name.
RecoveryFileRead readRecoveryFile(const QString& path);

// The folder of the recovery files; empty when the data folder cannot be found (recovery is off).
QString recoveredSessionFolder();
// This process's own recovery file, claimed on first use; empty when recovery is off.
QString recoveredSessionPath();

// Writes the canvas atomically (0600, in a 0700 folder), then records or removes the source.
// Throws CanvasFileError; on failure the earlier recovery file and the source stay as they were.
void writeRecoveredSession(const CanvasFile& file, const std::optional<QUrl>& source);
// The same in three steps, so that the encoding and the write can run on a worker thread: the path
// of the own recovery file, its folder made (GUI thread; throws CanvasFileError); the canvas encoded
// and written there atomically (any thread; throws CanvasFileError); then, once that succeeded, the
// source recorded or removed (GUI thread).
QString preparedRecoveredSessionPath();
void writeRecoveryFile(const QString& path, const CanvasFile& file);
void recordRecoveredSessionSource(const std::optional<QUrl>& source);

// The recovered canvas in this process's own file (left there by an ended process before this one
// claimed it), or none. A recovery file that exists but cannot be used (damaged, from a newer
// format, too large, not a regular file) is moved aside under a dated name so the next write does not
// overwrite it; its new path goes to `keptAside` so the caller can tell the user.
std::optional<RecoveredSession> loadRecoveredSession(QString* keptAside = nullptr);

// Deletes the own recovery file and its source preference; ignores failures.
void clearRecoveredSession();

// Moves the own recovery file to a dated name beside it, where nothing overwrites it, and forgets its
// source; returns the new path, or empty when there was no file or it could not be moved.
QString keepRecoveredSessionAside();

// A recovery file left by a process that has ended, held for its offer: this process's own file
// (left in the slot this process claimed), or one of another slot, held by this process (its lock
// taken) while it is offered or was set aside by this process for later. Letting go of another
// slot's file releases its lock and leaves the file for a later start.
class OrphanedSession {
public:
    // Without a lock: the own file.
    OrphanedSession(int slot, std::unique_ptr<ProcessFileLock> lock);
    OrphanedSession(OrphanedSession&&) noexcept;
    OrphanedSession& operator=(OrphanedSession&&) noexcept;
    ~OrphanedSession();

    int slot() const { return m_slot; }
    bool isOwn() const { return !m_lock; }
    QString path() const;
    // As loadRecoveredSession, for this file.
    std::optional<RecoveredSession> load(QString* keptAside = nullptr) const;
    // What readRecoveryFile found in this file, taken up: none for a file that is not there, and
    // for one that cannot be used, which is moved aside as loadRecoveredSession does.
    std::optional<OfferedSession> takeUp(const RecoveryFileRead& read, QString* keptAside = nullptr) const;
    // Moves the file aside under a dated name, as one that cannot be used; its new path, or empty.
    QString keepAsideAsUnreadable();
    // Deletes the file and its source preference.
    void remove();
    // Makes this file the process's own recovery file from now on, in place of the one it had: work
    // restored from it goes on being kept where it was, and the process's earlier file, if it still
    // holds work, is left for a later start.
    void adoptAsOwn();

private:
    int m_slot;
    std::unique_ptr<ProcessFileLock> m_lock;
};

// Moves the own recovery file, with its source, into a free slot that this process holds until it
// ends: the work of a replaced canvas, out of the way of the next autosave, which a later start
// offers as it offers the file of any ended copy. None when there is no file or none of the 64
// slots for such work is free (a slot with a file waits for its offer).
std::optional<OrphanedSession> holdRecoveredSessionForLater();

// The recovery file to offer next, the one written last first, slots in `passed` aside: this
// process's own file, or one whose process has ended and that no other process holds, claimed until
// the returned object goes, so that no other process offers it meanwhile. None when none is left.
// Each process starting at the same time thus claims a file of its own.
std::optional<OrphanedSession> claimNextWaitingSession(const QSet<int>& passed);
// How many files claimNextWaitingSession could give now, slots in `passed` aside; found without
// claiming any.
int countWaitingSessions(const QSet<int>& passed);
// The file claimNextWaitingSession would give first now, found without claiming it; empty when
// none waits.
QString nextWaitingSessionPath();
