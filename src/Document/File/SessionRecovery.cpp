/*
 * Keeps unsaved work in numbered slots of one folder, so that several running copies do not
 * overwrite each other. A slot is a recovery file, a lock file beside it and a preference naming
 * the document the work came from. claimedSlot gives this process its own slot, and nearly all
 * other functions start there. Files left by ended processes are found by claimNextWaitingSession,
 * which locks their slot and hands it over as an OrphanedSession to be loaded, removed or adopted.
 * A file that cannot be read is renamed out of the slots, not deleted.
 */
#include "Document/File/SessionRecovery.h"

#include "Document/File/CanvasFileError.h"
#include "Platform/AtomicFileWrite.h"
#include "Platform/BackgroundFileRemoval.h"
#include "Platform/BoundedFileRead.h"
#include "Platform/InputLimits.h"
#include "Platform/Preferences.h"
#include "Platform/ProcessFileLock.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

namespace {

// Replaced work held for a later start takes at most this many files; each running copy's own file
// may take a slot beyond them, so a copy started while they are all taken still keeps its work.
constexpr int maxHeldSlots = 64;
// Three digits at most, as in the name pattern of slotsWithFilesNewestFirst; a higher limit needs
// that pattern widened too, or files in the upper slots would not be found.
constexpr int maxSessionSlots = 999;

QString slotFileName(int slot) {
    return slot == 1 ? QStringLiteral("Recovered Session.vistrola")
                     : QStringLiteral("Recovered Session %1.vistrola").arg(slot);
}

QString slotPath(const QString& folder, int slot) {
    return folder + QLatin1Char('/') + slotFileName(slot);
}

QString slotLockPath(const QString& folder, int slot) {
    return slotPath(folder, slot) + QStringLiteral(".lock");
}

// Slot 1 has no number in its key, as in its file name; slot 2 uses "vistrola.autosave.source.2".
QString slotSourceKey(int slot) {
    const QString key = QStringLiteral("vistrola.autosave.source");
    return slot == 1 ? key : key + QLatin1Char('.') + QString::number(slot);
}

// mkpath also succeeds for a folder that is already there, so the permissions are set again on
// each call. The owner needs the execute bit to enter the folder.
bool makePrivateFolder(const QString& folder) {
    if (!QDir().mkpath(folder)) {
        return false;
    }
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return true;
}

// exists() follows links and is false for one that leads nowhere, yet such a link still occupies
// the name. Hence the second test.
bool entryExists(const QString& path) {
    const QFileInfo entry(path);
    return entry.exists() || entry.isSymLink();
}

// The slot this process writes, held for its whole life.
struct OwnSlot {
    QString folder;
    int number = 0;
    std::unique_ptr<ProcessFileLock> lock;
};

// One slot for the whole process. It is empty, with number 0, until claimedSlot or adoptAsOwn
// fills it.
OwnSlot& ownSlot() {
    static OwnSlot slot;
    return slot;
}

// Claims the first slot that no running process holds and that holds no file (one left by an ended
// process waits for its offer, which claims it on its own); keeps the one it has while its lock
// stands.
int claimedSlot() {
    const QString folder = recoveredSessionFolder();
    if (folder.isEmpty()) {
        return 0;
    }
    OwnSlot& own = ownSlot();
    // While this holds, the slot is not checked for a file, so a process goes on using its slot
    // after writing to it.
    if (own.folder == folder && own.lock && own.lock->isHeld()) {
        return own.number;
    }
    if (!makePrivateFolder(folder)) {
        return 0;
    }
    // The lock file went from under us (the folder was emptied): the same slot is taken back first,
    // with the work it may still hold.
    QList<int> candidates;
    const int retaken = own.folder == folder ? own.number : 0;
    if (retaken > 0) {
        candidates.append(retaken);
    }
    // The retaken slot comes up a second time here, which only means one more try at its lock.
    for (int slot = 1; slot <= maxSessionSlots; ++slot) {
        candidates.append(slot);
    }
    // Lets go of the old lock object before the slots are tried again. If none can be claimed,
    // number stays 0 and a later call searches from slot 1.
    own = OwnSlot{folder, 0, nullptr};
    for (const int slot : candidates) {
        // A file normally rules a slot out, but the one in the retaken slot is this process's own
        // work.
        if (slot != retaken && entryExists(slotPath(folder, slot))) {
            continue;
        }
        auto lock = std::make_unique<ProcessFileLock>(slotLockPath(folder, slot));
        if (lock->tryLock()) {
            own = OwnSlot{folder, slot, std::move(lock)};
            // Whoever held the slot before has ended: what it left half removed can go.
            removeLeftoversInBackground(slotPath(folder, slot));
            return slot;
        }
    }
    return 0;
}

// A free name beside the recovery file for a copy kept aside, e.g. "unreadable" or "kept".
QString asideName(const QString& folder, const QString& why) {
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd 'at' HH.mm.ss"));
    QString path = folder + QStringLiteral("/Recovered Session (%1 %2).vistrola").arg(why, stamp);
    // The stamp is only good to the second, so a further copy within the same second gets ", 2"
    // after it, then ", 3". A link that leads nowhere counts as a taken name.
    for (int n = 2; QFileInfo::exists(path) || QFileInfo(path).isSymLink(); ++n) {
        path = folder + QStringLiteral("/Recovered Session (%1 %2, %3).vistrola").arg(why, stamp).arg(n);
    }
    return path;
}

// Returns the new path, or an empty string when the rename fails. In that case the file and its
// source stay as they were, since the source is forgotten only after the file has moved.
QString keepSlotAside(const QString& folder, int slot, const QString& why) {
    const QString aside = asideName(folder, why);
    if (!QFile::rename(slotPath(folder, slot), aside)) {
        return {};
    }
    Preferences::shared().remove(slotSourceKey(slot));
    return aside;
}

std::optional<OfferedSession> takeUpSlot(const QString& folder, int slot, const RecoveryFileRead& read,
                                         QString* keptAside) {
    if (!read.exists) {
        return std::nullopt;
    }
    if (!read.file) {
        // Keep the user's data: the next autosave would otherwise replace it.
        const QString aside = keepSlotAside(folder, slot, QStringLiteral("unreadable"));
        // Matters when the rename failed: keepSlotAside then returns before it forgets the source.
        Preferences::shared().remove(slotSourceKey(slot));
        if (keptAside != nullptr) {
            *keptAside = aside;
        }
        return std::nullopt;
    }
    OfferedSession session{*read.file, std::nullopt, read.written};
    // Without a stored path the session is still offered, with no source.
    if (const auto stored = Preferences::shared().stringValue(slotSourceKey(slot))) {
        session.source = QUrl::fromLocalFile(*stored);
    }
    return session;
}

// The session with its pictures decoded; a file whose pictures do not decode is kept aside as
// unreadable, as one that does not read at all.
std::optional<RecoveredSession> decodedSlot(const QString& folder, int slot,
                                            const std::optional<OfferedSession>& session,
                                            QString* keptAside) {
    // There was no file, or takeUpSlot has already dealt with an unreadable one and filled
    // keptAside, which must not be overwritten here.
    if (!session) {
        return std::nullopt;
    }
    try {
        return RecoveredSession{session->file.decoded(), session->source, session->written};
    } catch (const CanvasFileError&) {
        const QString aside = keepSlotAside(folder, slot, QStringLiteral("unreadable"));
        if (keptAside != nullptr) {
            *keptAside = aside;
        }
        return std::nullopt;
    }
}

// The slots whose recovery file is there, the one written last first.
QList<int> slotsWithFilesNewestFirst(const QString& folder) {
    // Copies kept aside have a bracket after "Session" and do not match, so they are not offered
    // again.
    static const QRegularExpression slotName(
        QStringLiteral("^Recovered Session(?: ([0-9]{1,3}))?\\.vistrola$"));
    QList<std::pair<QDateTime, int>> files;
    // System is needed to list links that lead nowhere, which entryExists counts as present too.
    for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::System | QDir::Hidden)) {
        const QRegularExpressionMatch match = slotName.match(name);
        // "Recovered Session.vistrola" gives 1, "Recovered Session 12.vistrola" gives 12 and any
        // other name 0, which the range check drops.
        const int slot = match.hasMatch() ? (match.captured(1).isEmpty() ? 1 : match.captured(1).toInt()) : 0;
        if (slot >= 1 && slot <= maxSessionSlots) {
            files.append({QFileInfo(slotPath(folder, slot)).lastModified(), slot});
        }
    }
    // Files with the same time go by slot number, lowest first, so the order does not vary between
    // calls.
    std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first > b.first : a.second < b.second;
    });
    QList<int> slots;
    for (const auto& file : files) {
        slots.append(file.second);
    }
    return slots;
}

void clearSlot(const QString& folder, int slot) {
    removeFileInBackground(slotPath(folder, slot));
    Preferences::shared().remove(slotSourceKey(slot));
}

} // namespace

// Tells three cases apart for takeUpSlot: no entry at all, an entry whose file is empty because it
// could not be read or parsed, and an entry with its outline. Only the second is kept aside as
// unreadable. The pictures are not decoded until decodedSlot.
RecoveryFileRead readRecoveryFile(const QString& path) {
    RecoveryFileRead read;
    read.exists = !path.isEmpty() && entryExists(path);
    if (!read.exists) {
        return read;
    }
    read.written = QFileInfo(path).lastModified();
    if (const std::optional<QByteArray> bytes = readFileWithin(path, InputLimits::maxCanvasFileBytes)) {
        try {
            read.file = CanvasFileOutline::read(*bytes);
        } catch (const CanvasFileError&) {
            read.file.reset();
        }
    }
    return read;
}

QString recoveredSessionFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

QString recoveredSessionPath() {
    const int slot = claimedSlot();
    return slot == 0 ? QString() : slotPath(ownSlot().folder, slot);
}

// The source is recorded only after the file is written: if writing throws, the earlier source
// stays with the earlier file.
void writeRecoveredSession(const CanvasFile& file, const std::optional<QUrl>& source) {
    writeRecoveryFile(preparedRecoveredSessionPath(), file);
    recordRecoveredSessionSource(source);
}

QString preparedRecoveredSessionPath() {
    const QString folder = recoveredSessionFolder();
    if (folder.isEmpty()) {
        throw CanvasFileError::unwritable(QStringLiteral("there is no folder for program data"));
    }
    // claimedSlot makes the folder too, but answers 0 both for a failure there and for a lack of
    // slots. Trying it here first gives each its own message.
    if (!makePrivateFolder(folder)) {
        throw CanvasFileError::unwritable(QStringLiteral("the folder %1 could not be created").arg(folder));
    }
    const int slot = claimedSlot();
    if (slot == 0) {
        throw CanvasFileError::unwritable(
            QStringLiteral("too many copies of Vistrola are running to keep another recovery file"));
    }
    return slotPath(folder, slot);
}

// Uses no slot state itself: the path comes from preparedRecoveredSessionPath, and the source is
// recorded in a separate call.
void writeRecoveryFile(const QString& path, const CanvasFile& file) {
    const QList<QByteArray> pieces = file.jsonPieces();
    if (const std::optional<QString> error =
            writeFileAtomically(path, pieces, AtomicWriteTarget::replaceEntry)) {
        throw CanvasFileError::unwritable(QStringLiteral("%1 could not be written (%2)").arg(path, *error));
    }
}

void recordRecoveredSessionSource(const std::optional<QUrl>& source) {
    const int slot = claimedSlot();
    if (slot == 0) {
        return;
    }
    if (source) {
        Preferences::shared().setValue(slotSourceKey(slot), source->toLocalFile());
    } else {
        Preferences::shared().remove(slotSourceKey(slot));
    }
}

std::optional<RecoveredSession> loadRecoveredSession(QString* keptAside) {
    const int slot = claimedSlot();
    // No lock is passed, because ownSlot already holds the one for this slot.
    return slot == 0 ? std::nullopt : OrphanedSession(slot, nullptr).load(keptAside);
}

void clearRecoveredSession() {
    if (const int slot = claimedSlot()) {
        clearSlot(ownSlot().folder, slot);
    }
}

// An empty result means that there was no slot, no file in it, or that the rename failed.
QString keepRecoveredSessionAside() {
    const int slot = claimedSlot();
    if (slot == 0) {
        return {};
    }
    const QString& folder = ownSlot().folder;
    const QString path = slotPath(folder, slot);
    if (!entryExists(path)) {
        return {};
    }
    return keepSlotAside(folder, slot, QStringLiteral("kept"));
}

// A null lock stands for the process's own slot, whose lock stays in ownSlot. Any other slot comes
// with its lock, which this object then owns.
OrphanedSession::OrphanedSession(int slot, std::unique_ptr<ProcessFileLock> lock)
    : m_slot(slot), m_lock(std::move(lock)) {}

OrphanedSession::OrphanedSession(OrphanedSession&&) noexcept = default;
OrphanedSession& OrphanedSession::operator=(OrphanedSession&&) noexcept = default;
OrphanedSession::~OrphanedSession() = default;

QString OrphanedSession::path() const {
    return slotPath(recoveredSessionFolder(), m_slot);
}

// Reads the outline, takes it up, then decodes the pictures. Either of the last two steps can keep
// the file aside, but not both, since a failed take-up leaves nothing to decode.
std::optional<RecoveredSession> OrphanedSession::load(QString* keptAside) const {
    return decodedSlot(recoveredSessionFolder(), m_slot, takeUp(readRecoveryFile(path()), keptAside),
                       keptAside);
}

std::optional<OfferedSession> OrphanedSession::takeUp(const RecoveryFileRead& read,
                                                      QString* keptAside) const {
    return takeUpSlot(recoveredSessionFolder(), m_slot, read, keptAside);
}

QString OrphanedSession::keepAsideAsUnreadable() {
    return keepSlotAside(recoveredSessionFolder(), m_slot, QStringLiteral("unreadable"));
}

void OrphanedSession::remove() {
    clearSlot(recoveredSessionFolder(), m_slot);
}

// Without a lock the slot is already the process's own. Otherwise the lock moves to ownSlot,
// replacing the slot held until now, and claimedSlot returns the adopted number from then on, even
// though a file is in it. m_slot is unchanged, so path() and load() still work.
void OrphanedSession::adoptAsOwn() {
    if (m_lock) {
        ownSlot() = OwnSlot{recoveredSessionFolder(), m_slot, std::move(m_lock)};
    }
}

// Moves the file out of the own slot into a free one, so that the next autosave does not replace
// it. With own slot 1, a file in slot 2 and slot 3 locked by another copy, it goes to slot 4. The
// own slot stays claimed, and the result holds the lock of the new one.
std::optional<OrphanedSession> holdRecoveredSessionForLater() {
    const int own = claimedSlot();
    if (own == 0) {
        return std::nullopt;
    }
    const QString folder = ownSlot().folder;
    const QString path = slotPath(folder, own);
    if (!entryExists(path)) {
        return std::nullopt;
    }
    for (int slot = 1; slot <= maxHeldSlots; ++slot) {
        // A slot whose file is there belongs to a process that runs, or waits to be offered.
        if (slot == own || entryExists(slotPath(folder, slot))) {
            continue;
        }
        auto lock = std::make_unique<ProcessFileLock>(slotLockPath(folder, slot));
        if (!lock->tryLock()) {
            continue;
        }
        // The new slot's lock is taken before the file arrives, so another copy looking for
        // waiting sessions finds it held.
        if (!QFile::rename(path, slotPath(folder, slot))) {
            return std::nullopt;
        }
        Preferences& preferences = Preferences::shared();
        if (const std::optional<QString> source = preferences.stringValue(slotSourceKey(own))) {
            preferences.setValue(slotSourceKey(slot), *source);
        } else {
            // An earlier file in this slot may have left its source behind, which would otherwise
            // be taken for that of the moved one.
            preferences.remove(slotSourceKey(slot));
        }
        preferences.remove(slotSourceKey(own));
        return OrphanedSession(slot, std::move(lock));
    }
    return std::nullopt;
}

// Gives the newest file whose slot is not in passed and can be locked. A lock that cannot be had
// means another process is using the slot, and the search moves on. The own slot takes part as
// well, since it may hold a file after being retaken or adopted.
std::optional<OrphanedSession> claimNextWaitingSession(const QSet<int>& passed) {
    const int own = claimedSlot();
    if (own == 0) {
        return std::nullopt;
    }
    const QString& folder = ownSlot().folder;
    for (const int slot : slotsWithFilesNewestFirst(folder)) {
        if (passed.contains(slot)) {
            continue;
        }
        if (slot == own) {
            return OrphanedSession(own, nullptr);
        }
        auto lock = std::make_unique<ProcessFileLock>(slotLockPath(folder, slot));
        if (lock->tryLock()) {
            return OrphanedSession(slot, std::move(lock));
        }
    }
    return std::nullopt;
}

namespace {

// The slots claimNextWaitingSession could give now, in its order, found without claiming any.
QList<int> waitingSlots(const QSet<int>& passed) {
    // Even a mere count claims a slot for this process, and without one nothing is reported as
    // waiting.
    const int own = claimedSlot();
    if (own == 0) {
        return {};
    }
    const QString& folder = ownSlot().folder;
    QList<int> slots = slotsWithFilesNewestFirst(folder);
    slots.removeIf([&](int slot) {
        // The own slot skips the lock test, because this process holds that lock itself and its
        // file still counts.
        return passed.contains(slot) ||
               (slot != own && ProcessFileLock::isHeldByAnyProcess(slotLockPath(folder, slot)));
    });
    return slots;
}

} // namespace

int countWaitingSessions(const QSet<int>& passed) {
    return int(waitingSlots(passed).size());
}

// Only a look ahead: the slot is not locked, so another copy may claim it before
// claimNextWaitingSession is called.
QString nextWaitingSessionPath() {
    const QList<int> slots = waitingSlots({});
    return slots.isEmpty() ? QString() : slotPath(ownSlot().folder, slots.first());
}
