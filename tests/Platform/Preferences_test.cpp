#include "Platform/Preferences.h"
#include "support/TestApplication.h"
#include "support/WaitingAssertions.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>
#include <limits>
#include <unistd.h>

namespace {

QString freshStorePath() {
    static int count = 0;
    return testScratchFolder() + QStringLiteral("/prefs-%1.conf").arg(++count);
}

} // namespace

TEST(Preferences, TypedReadsSurviveARestartOfTheStore) {
    const QString path = freshStorePath();
    {
        Preferences store(path);
        store.setValue(QStringLiteral("vistrola.default.padding"), 64.5);
        store.setValue(QStringLiteral("vistrola.default.dropShadows"), false);
        store.setValue(QStringLiteral("vistrola.default.background"), QStringLiteral("transparent"));
        store.setValue(QStringLiteral("vistrola.default.backgroundAdjustments"), QByteArray("{\"hue\":1}"));
        store.sync();
    }
    Preferences reopened(path);
    EXPECT_EQ(reopened.doubleValue(QStringLiteral("vistrola.default.padding")), 64.5);
    EXPECT_EQ(reopened.boolValue(QStringLiteral("vistrola.default.dropShadows")), false);
    EXPECT_EQ(reopened.stringValue(QStringLiteral("vistrola.default.background")),
              QStringLiteral("transparent"));
    EXPECT_EQ(reopened.dataValue(QStringLiteral("vistrola.default.backgroundAdjustments")),
              QByteArray("{\"hue\":1}"));
}

TEST(Preferences, ChangesReachTheFileWithoutTheEventLoop) {
    const QString path = freshStorePath();
    Preferences store(path);
    // Whether the file on disk holds the key, waited for without handling events (the GUI thread
    // writes nothing): the store's writer thread writes it.
    const auto fileHoldsKey = [&path](bool wanted) {
        QDeadlineTimer deadline(stateBoundMs);
        for (;;) {
            QFile file(path);
            const bool holds = file.open(QIODevice::ReadOnly) && file.readAll().contains("padding");
            if (holds == wanted || deadline.hasExpired()) {
                return holds;
            }
            QThread::msleep(10);
        }
    };
    store.setValue(QStringLiteral("vistrola.default.padding"), 64.5);
    EXPECT_TRUE(fileHoldsKey(true));
    store.remove(QStringLiteral("vistrola.default.padding"));
    EXPECT_FALSE(fileHoldsKey(false));
}

// As the application ends: what was changed is in the file, and so is every later change as soon
// as its call returns, with no writer thread left to do it.
TEST(Preferences, OnceFinishedWritingEveryChangeIsInTheFileWhenItsCallReturns) {
    const QString path = freshStorePath();
    Preferences store(path);
    const auto fileText = [&path] {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    store.setValue(QStringLiteral("vistrola.default.padding"), 64.5);
    store.finishWriting();
    EXPECT_TRUE(fileText().contains("padding=64.5"));
    store.setValue(QStringLiteral("vistrola.default.gap"), 12);
    EXPECT_TRUE(fileText().contains("gap=12"));
    store.remove(QStringLiteral("vistrola.default.padding"));
    EXPECT_FALSE(fileText().contains("padding"));
}

TEST(Preferences, ValuesOfAnotherKindOrNotFiniteCountAsAbsent) {
    Preferences store(freshStorePath());
    const QString key = QStringLiteral("vistrola.key");
    const struct {
        QVariant stored;
        std::optional<double> asDouble;
        std::optional<bool> asBool;
    } cases[] = {
        {QVariant(), std::nullopt, std::nullopt},
        {QStringLiteral("wide"), std::nullopt, std::nullopt},
        {std::numeric_limits<double>::quiet_NaN(), std::nullopt, std::nullopt},
        {std::numeric_limits<double>::infinity(), std::nullopt, std::nullopt},
        {QStringLiteral("inf"), std::nullopt, std::nullopt},
        {QStringLiteral("12.5"), 12.5, std::nullopt},
        {QStringLiteral("true"), std::nullopt, true},
        {7, 7.0, std::nullopt},
    };
    for (const auto& c : cases) {
        if (c.stored.isValid()) {
            store.setValue(key, c.stored);
        } else {
            store.remove(key);
        }
        EXPECT_EQ(store.doubleValue(key), c.asDouble) << c.stored.toString().toStdString();
        EXPECT_EQ(store.boolValue(key), c.asBool) << c.stored.toString().toStdString();
        EXPECT_EQ(store.doubleValue(key, 3.0), c.asDouble.value_or(3.0));
    }
}

TEST(Preferences, AnnouncesEveryChangedKey) {
    Preferences store(freshStorePath());
    QSignalSpy spy(&store, &Preferences::changed);
    store.setValue(QStringLiteral("vistrola.a"), 1);
    store.setValue(QStringLiteral("vistrola.b"), 2);
    store.remove(QStringLiteral("vistrola.missing"));
    store.clear();
    ASSERT_EQ(spy.count(), 4);
    EXPECT_EQ(spy.at(0).at(0).toString(), QStringLiteral("vistrola.a"));
    EXPECT_TRUE(store.keys().isEmpty());
}

namespace {

// A config folder of its own under the scratch folder, made anew for each case.
QString freshConfigFolder() {
    static int count = 0;
    const QString folder = testScratchFolder() + QStringLiteral("/config-%1").arg(++count);
    QDir().mkpath(folder);
    return folder;
}

QByteArray fileText(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// A store whose file cannot be written keeps every change in memory and says what stands in the
// way; once the way is clear, the next change writes them all.
TEST(Preferences, AChangeThatCannotBeWrittenStaysInMemoryAndTheObstacleIsNamed) {
    using Kind = PreferencesWriteObstacle::Kind;
    struct Case {
        const char* name;
        // Blocks the way to `file` under `config`; returns the path the obstacle names.
        std::function<QString(const QString& config, const QString& file)> block;
        Kind kind;
        std::function<void(const QString& config, const QString& file)> clear;
    };
    const auto writable = [](const QString& path) {
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    };
    std::vector<Case> cases = {
        {"a file where the folder goes",
         [](const QString& config, const QString&) {
             const QString folder = config + QStringLiteral("/Vistrola");
             QFile made(folder);
             EXPECT_TRUE(made.open(QIODevice::WriteOnly));
             return folder;
         },
         Kind::notAFolder,
         [](const QString& config, const QString&) { QFile::remove(config + QStringLiteral("/Vistrola")); }},
    };
    // Root writes anywhere: read-only folders and files stop other users only.
    if (::geteuid() != 0) {
        cases.push_back(
            {"a read-only folder",
             [](const QString&, const QString& file) {
                 const QString folder = QFileInfo(file).path();
                 QDir().mkpath(folder);
                 QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
                 return folder;
             },
             Kind::readOnlyFolder,
             [writable](const QString&, const QString& file) { writable(QFileInfo(file).path()); }});
        cases.push_back({"a read-only file",
                         [](const QString&, const QString& file) {
                             QDir().mkpath(QFileInfo(file).path());
                             QFile made(file);
                             EXPECT_TRUE(made.open(QIODevice::WriteOnly));
                             made.close();
                             QFile::setPermissions(file, QFile::ReadOwner);
                             return file;
                         },
                         Kind::readOnlyFile,
                         [writable](const QString&, const QString& file) { writable(file); }});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString config = freshConfigFolder();
        const QString file = config + QStringLiteral("/Vistrola/Vistrola.conf");
        const QString blocked = c.block(config, file);
        Preferences store(file);
        QSignalSpy told(&store, &Preferences::writeObstacleChanged);
        EXPECT_FALSE(store.writeObstacle());

        store.setValue(QStringLiteral("vistrola.tips.enabled"), false);
        EXPECT_EQ(store.boolValue(QStringLiteral("vistrola.tips.enabled")), false);
        ASSERT_EVENTUALLY(store.writeObstacle().has_value());
        EXPECT_EQ(store.writeObstacle(), (PreferencesWriteObstacle{c.kind, blocked}));
        EXPECT_EQ(told.count(), 1);
        // Later changes stay in memory as well, and the obstacle is not announced again.
        store.setValue(QStringLiteral("vistrola.showToolHints"), false);
        // Its write ends before the obstacle is taken away, so it cannot meet the change half made.
        store.waitForWrites();
        store.sync();
        EXPECT_EQ(store.boolValue(QStringLiteral("vistrola.tips.enabled")), false);
        EXPECT_EQ(store.boolValue(QStringLiteral("vistrola.showToolHints")), false);
        EXPECT_FALSE(fileText(file).contains("tips"));

        c.clear(config, file);
        store.setValue(QStringLiteral("vistrola.default.gap"), 12);
        ASSERT_EVENTUALLY(!store.writeObstacle().has_value());
        EXPECT_EQ(told.count(), 2);
        const QByteArray written = fileText(file);
        EXPECT_TRUE(written.contains("enabled=false")) << written.toStdString();
        EXPECT_TRUE(written.contains("showToolHints=false")) << written.toStdString();
    }
}

// Something other than a file where the file goes: the store keeps its values in a private place
// from the start, and says so however well that place is written.
TEST(Preferences, AStoreKeptAsideSaysWhyFromTheStart) {
    const QString config = freshConfigFolder();
    const QString file = config + QStringLiteral("/Vistrola.conf");
    ASSERT_TRUE(QDir().mkpath(file));
    Preferences store(file);
    const PreferencesWriteObstacle notAFile{PreferencesWriteObstacle::Kind::notAFile, file};
    EXPECT_EQ(store.writeObstacle(), notAFile);
    QSignalSpy told(&store, &Preferences::writeObstacleChanged);
    store.setValue(QStringLiteral("vistrola.tips.enabled"), false);
    // Every write done and what it found delivered.
    store.finishWriting();
    QCoreApplication::processEvents();
    EXPECT_EQ(store.boolValue(QStringLiteral("vistrola.tips.enabled")), false);
    EXPECT_EQ(store.writeObstacle(), notAFile);
    EXPECT_EQ(told.count(), 0);
    EXPECT_TRUE(QFileInfo(file).isDir());
}
