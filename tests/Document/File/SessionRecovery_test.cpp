#include "Document/File/CanvasFileError.h"
#include "Document/File/SessionRecovery.h"
#include "Platform/Preferences.h"
#include "support/TestApplication.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <limits>

namespace {

const QString sourceKey = QStringLiteral("vistrola.autosave.source");

CanvasFile sampleFile() {
    CanvasFile file;
    file.settings.size = QSizeF(900, 600);
    file.elements = {CanvasElement(QUuid::createUuid(), CanvasElementKind::ofText(QStringLiteral("unsaved")),
                                   QPointF(10, 20), QSizeF(100, 40))};
    file.hasAutoArrangedFirstPair = false;
    return file;
}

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
    broken.elements[0].rotation = std::numeric_limits<double>::quiet_NaN();
    EXPECT_THROW(writeRecoveredSession(broken, std::nullopt), CanvasFileError);
    const auto session = loadRecoveredSession();
    ASSERT_TRUE(session);
    EXPECT_TRUE(session->file == file);
    EXPECT_EQ(session->source, QUrl::fromLocalFile(QStringLiteral("/a.vistrola")));
}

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
    EXPECT_EQ(folder.entryList({QStringLiteral("*unreadable*")}, QDir::Files).size(), 2);
}

TEST_F(SessionRecoveryTest, ClearRemovesFileAndSourceEvenWithoutAFile) {
    writeRecoveredSession(sampleFile(), QUrl::fromLocalFile(QStringLiteral("/b.vistrola")));
    clearRecoveredSession();
    EXPECT_FALSE(QFile::exists(recoveredSessionPath()));
    EXPECT_FALSE(Preferences::shared().contains(sourceKey));
    Preferences::shared().setValue(sourceKey, QStringLiteral("/c.vistrola"));
    clearRecoveredSession();
    EXPECT_FALSE(Preferences::shared().contains(sourceKey));
}
