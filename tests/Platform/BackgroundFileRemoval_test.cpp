/*
 * Checks that removing a file in the background frees its name before the call returns, while the
 * rest of the work runs on the pool behind workerThreads(). Both tests fill a temporary folder,
 * start the work and wait for the pool to drain before listing what is left, so the listing cannot
 * race with a removal.
 */
#include "Platform/BackgroundFileRemoval.h"
#include "Platform/WorkerThreads.h"
#include "support/TestApplication.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThreadPool>
#include <gtest/gtest.h>

namespace {

// Has to return void, since ASSERT_TRUE leaves the function with a plain return. The text is
// flushed when QFile's destructor closes the file, before the caller goes on.
void writeText(const QString& path, const QByteArray& text) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

} // namespace

TEST(BackgroundFileRemoval, TheNameIsFreeAtOnceAndANewFileThereOutlivesTheRemoval) {
    QTemporaryDir folder(testScratchFolder() + QStringLiteral("/removal-XXXXXX"));
    const QString path = folder.filePath(QStringLiteral("Recovered Session.vistrola"));
    writeText(path, "old");
    EXPECT_TRUE(removeFileInBackground(path));
    // Asked before waitForDone(), so it holds for the call itself and not just for the finished
    // removal.
    EXPECT_FALSE(QFileInfo::exists(path));
    writeText(path, "new");
    workerThreads().waitForDone();
    // Hidden entries are listed too, so an old file still set aside under a dotted name would fail
    // this.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden | QDir::System),
              QStringList{QStringLiteral("Recovered Session.vistrola")});
    QFile kept(path);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("new"));
    // A name with no file behind it counts as success.
    EXPECT_TRUE(removeFileInBackground(folder.filePath(QStringLiteral("never there"))));
}

// A process killed between the rename and the removal left its hidden file: the next owner of the
// name removes it, and nothing else (another name's leftover, the file itself, a file the user named
// alike).
TEST(BackgroundFileRemoval, LeftoversOfANameAreRemovedAndNothingElse) {
    QTemporaryDir folder(testScratchFolder() + QStringLiteral("/removal-XXXXXX"));
    const QString path = folder.filePath(QStringLiteral("Recovered Session.vistrola"));
    const QString leftover =
        QStringLiteral(".Recovered Session.vistrola.removed-0123456789abcdef0123456789abcdef");
    // Each name misses the leftover's pattern in one way: another file name, a tail that is not 32
    // hex digits, or no dot and suffix at all.
    const QStringList kept{
        QStringLiteral(".Recovered Session 2.vistrola.removed-0123456789abcdef0123456789abcdef"),
        QStringLiteral(".Recovered Session.vistrola.removed-notes.txt"),
        QStringLiteral("Recovered Session.vistrola"),
    };
    for (const QString& name : kept + QStringList{leftover}) {
        writeText(folder.filePath(name), "data");
    }
    removeLeftoversInBackground(path);
    workerThreads().waitForDone();
    QStringList left = QDir(folder.path()).entryList(QDir::Files | QDir::Hidden | QDir::System);
    QStringList expected = kept;
    left.sort();
    expected.sort();
    EXPECT_EQ(left, expected);
}
