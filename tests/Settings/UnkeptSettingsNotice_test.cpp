#include "Platform/Preferences.h"
#include "Settings/UnkeptSettingsNotice.h"
#include "support/TestApplication.h"
#include "support/WaitingAssertions.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <memory>

namespace {

// A window where settings are changed, as the notice sees it.
struct FakePlace {
    QObject window;
    bool current = false;
    QStringList told;

    void addTo(UnkeptSettingsNotice& notice) {
        notice.addPlace(
            &window, [this] { return current; }, [this](const QString& message) { told.append(message); });
    }
};

// A store under a config folder of its own whose "Vistrola" folder is taken by a file, so no write
// reaches the disk, whoever runs the test.
std::unique_ptr<Preferences> storeThatCannotWrite() {
    static int count = 0;
    const QString config = testScratchFolder() + QStringLiteral("/unkept-%1").arg(++count);
    QDir().mkpath(config);
    QFile blocking(config + QStringLiteral("/Vistrola"));
    EXPECT_TRUE(blocking.open(QIODevice::WriteOnly));
    return std::make_unique<Preferences>(config + QStringLiteral("/Vistrola/Vistrola.conf"));
}

} // namespace

TEST(UnkeptSettingsNotice, ThePlaceWhereTheSettingChangedIsToldOnceWhenTheWriteFails) {
    const std::unique_ptr<Preferences> store = storeThatCannotWrite();
    UnkeptSettingsNotice notice(*store);
    FakePlace editor;
    FakePlace settings;
    editor.addTo(notice);
    settings.addTo(notice);

    // The program's own writes, with no window of ours in front, tell nobody.
    store->setValue(QStringLiteral("vistrola.autosave.source"), QStringLiteral("/tmp/a.vistrola"));
    ASSERT_EVENTUALLY(store->writeObstacle().has_value());
    QCoreApplication::processEvents();
    EXPECT_TRUE(editor.told.isEmpty());
    EXPECT_TRUE(settings.told.isEmpty());

    // The store knows it keeps nothing: the person is told at once, where they made the change.
    settings.current = true;
    store->setValue(QStringLiteral("vistrola.showToolHints"), false);
    ASSERT_EQ(settings.told.size(), 1);
    EXPECT_EQ(settings.told.first(), UnkeptSettingsNotice::message(*store->writeObstacle()));
    EXPECT_TRUE(editor.told.isEmpty());
    EXPECT_EQ(store->boolValue(QStringLiteral("vistrola.showToolHints")), false);

    // Not again, wherever the next changes are made.
    store->setValue(QStringLiteral("vistrola.showInspector"), true);
    settings.current = false;
    editor.current = true;
    store->setValue(QStringLiteral("vistrola.tips.enabled"), false);
    store->finishWriting();
    QCoreApplication::processEvents();
    EXPECT_EQ(settings.told.size(), 1);
    EXPECT_TRUE(editor.told.isEmpty());
    EXPECT_TRUE(notice.hasTold());
}

TEST(UnkeptSettingsNotice, AChangeWhoseWriteFailsLaterIsToldWhereItWasMade) {
    const std::unique_ptr<Preferences> store = storeThatCannotWrite();
    UnkeptSettingsNotice notice(*store);
    FakePlace editor;
    editor.addTo(notice);
    editor.current = true;
    // "Don't show tips": the first write this store tries.
    store->setValue(QStringLiteral("vistrola.tips.enabled"), false);
    EXPECT_TRUE(editor.told.isEmpty()) << "told before the write was tried";
    // The person has moved on by the time the disk answers: still told where the change was made.
    editor.current = false;
    ASSERT_EVENTUALLY(editor.told.size() == 1);
    EXPECT_TRUE(editor.told.first().contains(QStringLiteral("is not a folder")));
    EXPECT_EQ(store->boolValue(QStringLiteral("vistrola.tips.enabled")), false);
}

TEST(UnkeptSettingsNotice, AStoreKeptAsideFromTheStartIsToldAtTheFirstChange) {
    const QString file = testScratchFolder() + QStringLiteral("/kept-aside/Vistrola.conf");
    ASSERT_TRUE(QDir().mkpath(file));
    Preferences store(file);
    UnkeptSettingsNotice notice(store);
    FakePlace settings;
    settings.addTo(notice);
    settings.current = true;
    store.setValue(QStringLiteral("vistrola.export.scale"), 3);
    ASSERT_EQ(settings.told.size(), 1);
    EXPECT_TRUE(settings.told.first().contains(QStringLiteral("is not a file")));
}

TEST(UnkeptSettingsNotice, TheMessageSaysWhyInWordsAndThatChangesLastUntilQuit) {
    using Kind = PreferencesWriteObstacle::Kind;
    const QString home = QDir::homePath();
    const struct {
        PreferencesWriteObstacle obstacle;
        const char* why;
    } cases[] = {
        {{Kind::readOnlyFolder, home + QStringLiteral("/.config/Vistrola")},
         "the folder ~/.config/Vistrola is read-only"},
        {{Kind::readOnlyFile, home + QStringLiteral("/.config/Vistrola/Vistrola.conf")},
         "~/.config/Vistrola/Vistrola.conf is read-only"},
        {{Kind::notAFolder, home + QStringLiteral("/.config")}, "~/.config is not a folder"},
        {{Kind::notAFile, QStringLiteral("/etc/Vistrola.conf")}, "/etc/Vistrola.conf is not a file"},
        {{Kind::tooLarge, home + QStringLiteral("/.config/Vistrola/Vistrola.conf")},
         "~/.config/Vistrola/Vistrola.conf is too large to read"},
        {{Kind::diskFull, home + QStringLiteral("/.config/Vistrola")}, "the disk is full"},
        {{Kind::notWritten, home + QStringLiteral("/.config/Vistrola/Vistrola.conf")},
         "~/.config/Vistrola/Vistrola.conf could not be written"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(UnkeptSettingsNotice::message(c.obstacle),
                  QStringLiteral("Settings cannot be saved: ") + QString::fromUtf8(c.why) +
                      QStringLiteral(". Changes last until Vistrola quits."));
    }
}
