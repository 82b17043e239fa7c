/*
 * Checks how unsaved canvas work is kept for recovery, from one write and load up to several
 * running copies sharing a folder. The canvas goes into a file as plain JSON while its source goes
 * into Preferences, so the tests check the two stores together. A slot is a recovery file with a
 * .lock beside it, and a ProcessFileLock held by a test plays the part of another running copy.
 * The fixture clears recovery files around each test, but the slot this process has claimed
 * outlives a test, so the last test has to bring back the first slot.
 */
#include "Document/File/CanvasFileError.h"
#include "Document/File/SessionRecovery.h"
#include "Platform/Preferences.h"
#include "Platform/ProcessFileLock.h"
#include "support/TestApplication.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <limits>
#include <memory>
#include <sys/stat.h>
#include <vector>

namespace {

// Key for the source of the unnumbered slot; a numbered slot adds its number, as in ".5" for slot
// 5.
const QString sourceKey = QStringLiteral("vistrola.autosave.source");

// Each call draws a new UUID for its element, so a test that compares a round trip keeps the one
// file it wrote instead of calling this again.
CanvasFile sampleFile() {
    CanvasFile file;
    file.settings.size = QSizeF(900, 600);
    file.elements = {CanvasElement(QUuid::createUuid(), CanvasElementKind::ofText(QStringLiteral("unsaved")),
                                   QPointF(10, 20), QSizeF(100, 40))};
    file.hasAutoArrangedFirstPair = false;
    return file;
}

// Plants bytes at the recovery path without going through writeRecoveredSession, so a test can put
// content there that is no canvas. The folder is made first because QFile::open creates no
// directories. A failed ASSERT leaves just this helper; the calling test goes on.
void writeRaw(const QByteArray& bytes) {
    QDir().mkpath(recoveredSessionFolder());
    QFile out(recoveredSessionPath());
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(bytes);
}

class SessionRecoveryTest : public ::testing::Test {
protected:
    void SetUp() override { clearAll(); }
    void TearDown() override { clearAll(); }

    // Clears this process's slot and its source, then sweeps the numbered slots that the claiming
    // tests leave behind. Lock files end in .lock, so the pattern passes them by.
    static void clearAll() {
        clearRecoveredSession();
        const QDir folder(recoveredSessionFolder());
        for (const QString& name : folder.entryList({QStringLiteral("*.vistrola")}, QDir::Files)) {
            QFile::remove(folder.filePath(name));
        }
    }
};

} // namespace

TEST_F(SessionRecoveryTest, LivesInThePrivateDataFolder) {
    const QString folder = recoveredSessionFolder();
    EXPECT_TRUE(folder.startsWith(testScratchFolder())) << folder.toStdString();
    EXPECT_TRUE(recoveredSessionPath().endsWith(QStringLiteral("/Recovered Session.vistrola")));
    // The file has to exist before its permissions can be read, hence a write first.
    writeRecoveredSession(sampleFile(), std::nullopt);
    EXPECT_EQ(QFileInfo(folder).permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteOther), 0);
    EXPECT_EQ(QFileInfo(recoveredSessionPath()).permissions() & (QFile::ReadGroup | QFile::ReadOther), 0);
}

TEST_F(SessionRecoveryTest, WriteThenLoadGivesTheCanvasAndItsSource) {
    EXPECT_FALSE(loadRecoveredSession());
    const CanvasFile file = sampleFile();
    writeRecoveredSession(file, QUrl::fromLocalFile(QStringLiteral("/nowhere/Plan.vistrola")));
    QFile written(recoveredSessionPath());
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // The file is the canvas JSON byte for byte, so the source is not in it and has to come from
    // Preferences.
    EXPECT_EQ(written.readAll(), file.jsonData());

    const auto session = loadRecoveredSession();
    ASSERT_TRUE(session);
    EXPECT_TRUE(session->file == file);
    EXPECT_EQ(session->source, QUrl::fromLocalFile(QStringLiteral("/nowhere/Plan.vistrola")));

    // A canvas never saved drops the source of an earlier write.
    writeRecoveredSession(file, std::nullopt);
    EXPECT_FALSE(Preferences::shared().contains(sourceKey));
    EXPECT_FALSE(loadRecoveredSession()->source);
}

TEST_F(SessionRecoveryTest, AFailedWriteKeepsTheEarlierFileAndSource) {
    const CanvasFile file = sampleFile();
    writeRecoveredSession(file, QUrl::fromLocalFile(QStringLiteral("/a.vistrola")));
    CanvasFile broken = file;
    // JSON has no form for NaN, so this canvas cannot be encoded. Passing no source as well tests
    // the order inside the write: had it touched Preferences before failing, /a.vistrola would be
    // gone at the load below.
    broken.elements[0].rotation = std::numeric_limits<double>::quiet_NaN();
    EXPECT_THROW(writeRecoveredSession(broken, std::nullopt), CanvasFileError);
    const auto session = loadRecoveredSession();
    ASSERT_TRUE(session);
    EXPECT_TRUE(session->file == file);
    EXPECT_EQ(session->source, QUrl::fromLocalFile(QStringLiteral("/a.vistrola")));
}

// Covers text that is not JSON, and well-formed JSON that is not accepted as a canvas. Either way
// the load returns nothing, moves the file away with its bytes unchanged and reports the new path
// through its argument.
TEST_F(SessionRecoveryTest, AnUnusableFileIsKeptAsideNotOverwritten) {
    for (const QByteArray& bytes :
         {QByteArray("{ not json"), QByteArray(R"({"version":2,"whatever":true})")}) {
        writeRaw(bytes);
        QString aside;
        EXPECT_FALSE(loadRecoveredSession(&aside));
        EXPECT_FALSE(QFile::exists(recoveredSessionPath()));
        ASSERT_FALSE(aside.isEmpty());
        QFile kept(aside);
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), bytes);
    }
    const QDir folder(recoveredSessionFolder());
    // Two passes leave two files, so the second one set aside got a name of its own and did not
    // replace the first.
    EXPECT_EQ(folder.entryList({QStringLiteral("*unreadable*")}, QDir::Files).size(), 2);
}

TEST_F(SessionRecoveryTest, ClearRemovesFileAndSourceEvenWithoutAFile) {
    writeRecoveredSession(sampleFile(), QUrl::fromLocalFile(QStringLiteral("/b.vistrola")));
    clearRecoveredSession();
    EXPECT_FALSE(QFile::exists(recoveredSessionPath()));
    EXPECT_FALSE(Preferences::shared().contains(sourceKey));
    // A source without a file: clearing must not stop early because there is nothing to delete, or
    // this key would stay behind and could be paired with later work.
    Preferences::shared().setValue(sourceKey, QStringLiteral("/c.vistrola"));
    clearRecoveredSession();
    EXPECT_FALSE(Preferences::shared().contains(sourceKey));
}

TEST_F(SessionRecoveryTest, ALinkOrPipeAtTheRecoveryFilesPlaceIsReplacedNeverWrittenThroughOrWaitedOn) {
    const QString path = recoveredSessionPath();
    const QString elsewhere = testScratchFolder() + QStringLiteral("/Someone else's.vistrola");
    QFile other(elsewhere);
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    const QByteArray theirs = sampleFile().jsonData();
    other.write(theirs);
    other.close();
    ASSERT_TRUE(QFile::link(elsewhere, path));
    // This sample has another element id than the linked file, so a write that followed the link
    // would change those bytes and fail the comparison below.
    writeRecoveredSession(sampleFile(), std::nullopt);
    EXPECT_FALSE(QFileInfo(path).isSymLink());
    ASSERT_TRUE(other.open(QIODevice::ReadOnly));
    EXPECT_EQ(other.readAll(), theirs);
    other.close();
    QFile::remove(elsewhere);

    // A pipe nobody writes into: opening it to read would wait for ever.
    QFile::remove(path);
    // mkfifo fails on a name that exists, which is why the file written above had to go first.
    ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    QString aside;
    EXPECT_FALSE(loadRecoveredSession(&aside));
    EXPECT_FALSE(aside.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(path));
    // The load moved the first pipe away, so the name is free for a second one, this time met by a
    // write.
    ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    writeRecoveredSession(sampleFile(), std::nullopt);
    EXPECT_TRUE(QFileInfo(path).isFile());
    // clearAll lists with QDir::Files, which leaves out pipes, so this one is removed by hand.
    QFile::remove(aside);
}

// Each process starting claims one waiting file at a time, the one written last first: two copies
// starting together each offer a file of their own, and a file of a running copy is never offered.
TEST_F(SessionRecoveryTest, WaitingFilesAreClaimedOneAtATimeNewestFirstAndThoseOfRunningCopiesNever) {
    const QString own = recoveredSessionPath();
    // The files planted below take slots 2, 3 and 5, so this process has to be on the unnumbered
    // slot or its own file would clash with them.
    ASSERT_TRUE(own.endsWith(QStringLiteral("/Recovered Session.vistrola")));
    const QString folder = recoveredSessionFolder();
    const auto slot = [&folder](int n) {
        return folder + QStringLiteral("/Recovered Session %1.vistrola").arg(n);
    };
    const QDateTime now = QDateTime::currentDateTime();
    // Slot 5 is the newest and slot 2 the oldest, so claiming by ascending number would give 2
    // first and fail.
    for (const auto& [n, minutesAgo] : {std::pair{2, 30}, std::pair{3, 20}, std::pair{5, 10}}) {
        QFile file(slot(n));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(sampleFile().jsonData());
        // The flush has to come before the time is set: bytes written out at close would stamp the
        // file with the present time.
        ASSERT_TRUE(file.flush());
        ASSERT_TRUE(file.setFileTime(now.addSecs(-60 * minutesAgo), QFileDevice::FileModificationTime));
    }
    Preferences::shared().setValue(sourceKey + QStringLiteral(".5"), QStringLiteral("/d.vistrola"));
    ProcessFileLock runningCopy(slot(3) + QStringLiteral(".lock"));
    ASSERT_TRUE(runningCopy.tryLock());

    {
        std::optional<OrphanedSession> first = claimNextWaitingSession({});
        ASSERT_TRUE(first);
        EXPECT_EQ(first->path(), slot(5));
        EXPECT_EQ(first->load()->source, QUrl::fromLocalFile(QStringLiteral("/d.vistrola")));
        // Looking how many wait takes no claim, so a copy starting meanwhile claims the next.
        EXPECT_EQ(countWaitingSessions({first->slot()}), 1);
        // Slot 5 is passed over although the list is empty, because first still holds its claim,
        // and slot 3 is locked, which leaves slot 2. The count above is 1 for the same reason.
        const std::optional<OrphanedSession> other = claimNextWaitingSession({});
        ASSERT_TRUE(other);
        EXPECT_EQ(other->path(), slot(2));
        EXPECT_FALSE(claimNextWaitingSession({})) << "the running copy's file was offered";
        first->remove();
        EXPECT_FALSE(Preferences::shared().contains(sourceKey + QStringLiteral(".5")));
    }
    // Let go of, the one not removed waits for a later start; the running copy's file is untouched.
    EXPECT_EQ(countWaitingSessions({}), 1);
    const std::optional<OrphanedSession> later = claimNextWaitingSession({});
    ASSERT_TRUE(later);
    EXPECT_EQ(later->path(), slot(2));
    // Slot 2 is claimed, slot 3 locked and slot 5 removed, so nothing is left to offer.
    EXPECT_FALSE(claimNextWaitingSession({later->slot()}));
    EXPECT_TRUE(QFileInfo::exists(slot(3)));
    EXPECT_FALSE(QFileInfo::exists(slot(5)));

    // This process's own file left by an ended run comes in its turn, claimed already.
    writeRecoveredSession(sampleFile(), std::nullopt);
    const std::optional<OrphanedSession> ownFile = claimNextWaitingSession({later->slot()});
    ASSERT_TRUE(ownFile);
    EXPECT_TRUE(ownFile->isOwn());
    EXPECT_EQ(ownFile->path(), own);
}

TEST_F(SessionRecoveryTest, ACopyStartedWhileEveryHeldSlotIsTakenStillKeepsARecoveryFile) {
    const QString folder = recoveredSessionFolder();
    const auto slot = [&folder](int n) {
        return folder + (n == 1 ? QStringLiteral("/Recovered Session.vistrola")
                                : QStringLiteral("/Recovered Session %1.vistrola").arg(n));
    };
    // Another copy runs holding the first 64 slots, its own and its replaced work; emptying the
    // folder makes this process claim its slot afresh, as a copy starting now does.
    QDir(folder).removeRecursively();
    // The lock files go into this folder, so it must be back before the first tryLock.
    QDir().mkpath(folder);
    // Held by pointer so that the growing vector never moves a lock that is in force.
    std::vector<std::unique_ptr<ProcessFileLock>> runningCopy;
    for (int n = 1; n <= 64; ++n) {
        runningCopy.push_back(std::make_unique<ProcessFileLock>(slot(n) + QStringLiteral(".lock")));
        ASSERT_TRUE(runningCopy.back()->tryLock());
    }
    EXPECT_EQ(recoveredSessionPath(), slot(65));
    const CanvasFile work = sampleFile();
    writeRecoveredSession(work, std::nullopt);
    EXPECT_TRUE(loadRecoveredSession()->file == work);

    // The work a copy beyond them left when it ended is offered like any other.
    QFile ended(slot(200));
    ASSERT_TRUE(ended.open(QIODevice::WriteOnly));
    ended.write(sampleFile().jsonData());
    ended.close();
    {
        // Slot 65 holds this process's own work and is left out by the list, so the claim has to
        // reach slot 200, well past the 64 held ones.
        const std::optional<OrphanedSession> orphan = claimNextWaitingSession({65});
        ASSERT_TRUE(orphan);
        EXPECT_EQ(orphan->path(), slot(200));
    }

    // Back to the first slot for the tests after this one: the folder goes again, and slot 65 is
    // held meanwhile so the claim passes it by.
    runningCopy.clear();
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    ProcessFileLock passedBy(slot(65) + QStringLiteral(".lock"));
    ASSERT_TRUE(passedBy.tryLock());
    // The test of waiting files asserts this unnumbered name, so it would fail later in the same
    // run if this process stayed on slot 65.
    EXPECT_EQ(recoveredSessionPath(), slot(1));
}
