#include "Platform/Preferences.h"
#include "support/TestApplication.h"
#include "support/WaitingAssertions.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>
#include <limits>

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
