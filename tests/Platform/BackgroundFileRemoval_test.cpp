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
    EXPECT_FALSE(QFileInfo::exists(path));
    writeText(path, "new");
    workerThreads().waitForDone();
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden | QDir::System),
              QStringList{QStringLiteral("Recovered Session.vistrola")});
    QFile kept(path);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("new"));
    EXPECT_TRUE(removeFileInBackground(folder.filePath(QStringLiteral("never there"))));
}
