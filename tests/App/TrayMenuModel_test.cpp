/*
 * Checks the tray menu as plain data: trayMenuItems turns one set of inputs into a list of rows,
 * with the rows of a submenu as its children, and no widget takes part. The model tests fill in
 * the inputs, build the list and compare titles, keys and enabled states. The last two tests cover
 * where inputs come from: the key notes are derived from a shortcut store over a fake hot key
 * registry, and the thumbnails follow a recent captures list kept in a temporary folder.
 */
#include "App/Tray/RecentCaptureThumbnails.h"
#include "App/Tray/TrayController.h"
#include "App/Tray/TrayMenuModel.h"
#include "Capture/RecentCaptures.h"
#include "Platform/HotKeyRegistryFake.h"
#include "Platform/Preferences.h"
#include "Settings/ShortcutRegistry.h"
#include "Settings/ShortcutStore.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Writes a separator as "-", so one comparison of strings checks the rows, their order and the
// places of the separators.
QStringList titlesOf(const QList<TrayMenuItem>& items) {
    QStringList titles;
    for (const TrayMenuItem& item : items) {
        titles.append(item.kind == TrayMenuItem::Kind::separator ? QStringLiteral("-") : item.title);
    }
    return titles;
}

// Searches the given level only, not the children. The reference points into the list, so the list
// has to outlive it and must not be a temporary.
const TrayMenuItem& itemWithId(const QList<TrayMenuItem>& items, const char* id) {
    const auto found = std::find_if(items.begin(), items.end(),
                                    [id](const TrayMenuItem& item) { return item.id == QLatin1String(id); });
    EXPECT_NE(found, items.end()) << id;
    return *found;
}

TrayMenuItem jobItem(const char* id, const char* title, bool enabled) {
    TrayMenuItem item;
    item.id = QLatin1String(id);
    item.title = QLatin1String(title);
    item.enabled = enabled;
    return item;
}

} // namespace

TEST(TrayMenuModel, ListsTheCommandsInOrderWithTheCaptureKeys) {
    TrayMenuInputs inputs;
    // The keys stand in the order of the capture rows: area, window, screen. The middle one is
    // left empty to stand for a binding the user cleared.
    inputs.captureKeys = {QKeySequence(QStringLiteral("Ctrl+Alt+Shift+4")), QKeySequence(),
                          QKeySequence(QStringLiteral("Ctrl+Alt+Shift+3"))};
    const QList<TrayMenuItem> items = trayMenuItems(inputs);
    EXPECT_EQ(titlesOf(items),
              (QStringList{"Capture Area", "Capture Window", "Capture Screen", "-", "Open Editor",
                           "Remove Capture Background", "Upscale Selected Capture", "Recent Captures",
                           "Recent Projects", "-", "Settings\u2026", "Quit Vistrola"}));
    EXPECT_EQ(items[0].key, QKeySequence(QStringLiteral("Ctrl+Alt+Shift+4")));
    EXPECT_TRUE(items[1].key.isEmpty()) << "a cleared binding shows no key";
    EXPECT_EQ(items[2].key, QKeySequence(QStringLiteral("Ctrl+Alt+Shift+3")));
    // Quit has its key although the inputs hold none for it, so this key comes from the model
    // itself.
    EXPECT_EQ(itemWithId(items, TrayMenuIds::quit).key, QKeySequence(QStringLiteral("Ctrl+Q")));
}

TEST(TrayMenuModel, EmptyRecentListsSayThatAloneWithoutAClearItem) {
    const QList<TrayMenuItem> items = trayMenuItems({});
    for (const auto& [id, text] : {std::pair{TrayMenuIds::recentCaptures, "No captures yet"},
                                   std::pair{TrayMenuIds::recentProjects, "No projects yet"}}) {
        const TrayMenuItem& submenu = itemWithId(items, id);
        // The submenu stays enabled so that it can be opened and its message read; only the
        // message row inside is disabled.
        EXPECT_TRUE(submenu.enabled);
        ASSERT_EQ(submenu.children.size(), 1) << id;
        EXPECT_EQ(submenu.children[0].kind, TrayMenuItem::Kind::text);
        EXPECT_EQ(submenu.children[0].title, QLatin1String(text));
        EXPECT_FALSE(submenu.children[0].enabled);
    }
}

TEST(TrayMenuModel, RecentListsNameTheirEntriesAndEndWithAClearItem) {
    TrayMenuInputs inputs;
    // One picture is larger than the 48 point limit and one is smaller. The first is scaled by 48
    // / 2400 = 0.02 to 48 by 24, the second keeps its 30 by 20.
    inputs.recentCaptures = {{QStringLiteral("10:42"), QImage(2400, 1200, QImage::Format_RGB32)},
                             {QStringLiteral("09:15"), QImage(30, 20, QImage::Format_RGB32)}};
    // The second name has a dot of its own. Only the last suffix may be cut off: cutting at the
    // first dot would turn "v1.2 draft" into "v1".
    inputs.recentProjects = {QStringLiteral("/home/ann/Trip Notes.vistrola"),
                             QStringLiteral("/home/ann/v1.2 draft.vistrola")};
    const QList<TrayMenuItem> items = trayMenuItems(inputs);
    const TrayMenuItem& captures = itemWithId(items, TrayMenuIds::recentCaptures);
    EXPECT_EQ(titlesOf(captures.children), (QStringList{"10:42", "09:15", "-", "Clear Recent Captures"}));
    // The index is the entry's place in the input list, counted from 0. All entries of a list can
    // share one id, so the index tells them apart.
    EXPECT_EQ(captures.children[1].index, 1);
    EXPECT_EQ(captures.children[0].thumbnailSize, QSizeF(48, 24));
    EXPECT_EQ(captures.children[1].thumbnailSize, QSizeF(30, 20));
    const TrayMenuItem& projects = itemWithId(items, TrayMenuIds::recentProjects);
    EXPECT_EQ(titlesOf(projects.children),
              (QStringList{"Trip Notes", "v1.2 draft", "-", "Clear Recent Projects"}));
    EXPECT_EQ(projects.children[1].id, QLatin1String(TrayMenuIds::openRecentProject));
    EXPECT_EQ(projects.children[1].index, 1);
}

TEST(TrayMenuModel, CaptureRowsAloneAreDisabledWhileACaptureRuns) {
    TrayMenuInputs idle;
    // With no job available the two job submenus would be disabled even when idle, and the check
    // that every row is enabled before a capture would fail.
    idle.backgroundRemoval.available = true;
    idle.upscale.available = true;
    TrayMenuInputs capturing = idle;
    capturing.isCapturing = true;
    const QList<TrayMenuItem> before = trayMenuItems(idle);
    const QList<TrayMenuItem> during = trayMenuItems(capturing);
    ASSERT_EQ(before.size(), during.size());
    for (int i = 0; i < before.size(); ++i) {
        // The capture rows are the first three only because the inputs hold no key notes; a note
        // adds a row and moves those below it down.
        const bool isCaptureRow = i < 3;
        EXPECT_TRUE(before[i].enabled) << before[i].title.toStdString();
        EXPECT_EQ(during[i].enabled, !isCaptureRow) << during[i].title.toStdString();
    }
}

TEST(TrayMenuModel, AJobSubmenuIsEnabledWhileItsJobCanStartOrRuns) {
    struct Case {
        bool available;
        bool running;
        bool enabled;
    };
    // Enabled is "available or running". The third case is the telling one: a job that runs but
    // cannot be started again still keeps its submenu open to the user.
    const Case cases[] = {
        {false, false, false}, {true, false, true}, {false, true, true}, {true, true, true}};
    for (const Case& c : cases) {
        TrayMenuInputs inputs;
        // The fields are the submenu's rows, whether the job can start and whether it runs. The
        // single row given here has to come back as the only child.
        inputs.backgroundRemoval = {
            {jobItem("image.removeBackground", "Remove Background", c.available)}, c.available, c.running};
        inputs.upscale = {{jobItem("image.upscale", "Upscale 4\u00D7", c.available)}, c.available, c.running};
        const QList<TrayMenuItem> items = trayMenuItems(inputs);
        for (const char* id : {TrayMenuIds::removeBackground, TrayMenuIds::upscale}) {
            const TrayMenuItem& submenu = itemWithId(items, id);
            EXPECT_EQ(submenu.kind, TrayMenuItem::Kind::submenu);
            EXPECT_EQ(submenu.enabled, c.enabled)
                << id << " available " << c.available << " running " << c.running;
            ASSERT_EQ(submenu.children.size(), 1);
        }
    }
}

TEST(TrayMenuModel, AMenuThumbnailIsAtMost48PointsAndNeverEnlarged) {
    // The scale is 48 divided by the longer side, but at most 1. For 96 by 10 that is 0.5, giving
    // 48 by 5; for 30 by 20 it would be 1.6, so the size stays. A side of zero stays zero.
    const std::pair<QSize, QSizeF> cases[] = {
        {{2400, 1200}, {48, 24}}, {{1200, 2400}, {24, 48}}, {{30, 20}, {30, 20}},
        {{48, 48}, {48, 48}},     {{96, 10}, {48, 5}},      {{0, 20}, {0, 20}},
    };
    for (const auto& [pixels, points] : cases) {
        EXPECT_EQ(menuThumbnailSize(pixels), points) << pixels.width() << "x" << pixels.height();
    }
}

// A capture key that cannot work shows no key on its row; a line under the row says why.
TEST(TrayMenuModel, ACaptureKeyThatCannotWorkIsNotShownAndItsNoteFollowsTheRow) {
    TrayMenuInputs inputs;
    inputs.captureKeys = {QKeySequence(QStringLiteral("Ctrl+Alt+Shift+4")),
                          QKeySequence(QStringLiteral("Ctrl+Alt+Shift+W")),
                          QKeySequence(QStringLiteral("Ctrl+Alt+Shift+3"))};
    // Each note belongs to the key at the same position. The empty one in the middle adds no row,
    // and the window row keeps its key.
    inputs.captureKeyNotes = {QStringLiteral("Ctrl+Alt+Shift+4 is held by another program"), QString(),
                              QStringLiteral("Key: bind it")};
    const QList<TrayMenuItem> items = trayMenuItems(inputs);
    // Stops the test before the rows are read by index below, should the list be too short.
    ASSERT_GE(items.size(), 6);
    EXPECT_EQ(titlesOf(items.mid(0, 6)),
              (QStringList{"Capture Area", "Ctrl+Alt+Shift+4 is held by another program", "Capture Window",
                           "Capture Screen", "Key: bind it", "-"}));
    // The two notes move the rows apart: area is at 0 with its note at 1, window at 2, screen at 3
    // with its note at 4.
    EXPECT_TRUE(items[0].key.isEmpty());
    EXPECT_EQ(items[1].kind, TrayMenuItem::Kind::text);
    EXPECT_FALSE(items[1].enabled);
    EXPECT_EQ(items[2].key, QKeySequence(QStringLiteral("Ctrl+Alt+Shift+W")));
    EXPECT_TRUE(items[3].key.isEmpty());
}

// The notes come from the key states the Shortcuts tab shows: a key another program holds, and a
// desktop where programs cannot take keys.
TEST(TrayMenuModel, CaptureKeyNotesFollowTheKeyStates) {
    QTemporaryDir work;
    Preferences preferences(work.filePath(QStringLiteral("p.conf")));
    HotKeyRegistryFake hotKeys;
    ShortcutRegistry registry(preferences, hotKeys);
    ShortcutStore store(registry);
    // With every key free, all three notes are empty; a note is there only when something is wrong
    // with its key.
    EXPECT_EQ(captureKeyNotes(store), (std::array<QString, 3>{}));
    // Another program took the key meanwhile: the next grab finds it held.
    const KeyShortcut windowKey = *shortcutName(ShortcutAction::captureWindow).defaultKey;
    hotKeys.setTakenByAnotherProgram(windowKey);
    // The default key is already bound, so it is cleared first; setting it again is then a real
    // change that has to take the key anew.
    store.setKey(ShortcutAction::captureWindow, std::nullopt);
    store.setKey(ShortcutAction::captureWindow, windowKey);
    const std::array<QString, 3> taken = captureKeyNotes(store);
    EXPECT_EQ(taken[1],
              store.keyText(ShortcutAction::captureWindow) + QStringLiteral(" is held by another program"));
    EXPECT_TRUE(taken[0].isEmpty());

    // The false makes the fake stand for a desktop where programs cannot take keys. The note then
    // gives the command to bind in place of a key.
    HotKeyRegistryFake wayland(false);
    ShortcutRegistry waylandRegistry(preferences, wayland);
    ShortcutStore waylandStore(waylandRegistry);
    EXPECT_EQ(captureKeyNotes(waylandStore)[2],
              QStringLiteral("Key: bind \u201Cvistrola --capture=screen\u201D in the desktop\u2019s keyboard "
                             "settings"));
}

// The menu's pictures are read when a capture joins the list, not again for each menu rebuilt.
TEST(TrayMenuModel, RecentCaptureThumbnailsAreReadOnceAndFollowTheList) {
    QTemporaryDir work;
    RecentCaptures captures(work.filePath(QStringLiteral("Recent")));
    QImage picture(400, 200, QImage::Format_ARGB32);
    picture.fill(Qt::blue);
    const std::optional<RecentCapture> first =
        captures.add(picture, QDateTime(QDate(2025, 1, 2), QTime(3, 4)));
    ASSERT_TRUE(first);
    RecentCaptureThumbnails thumbnails(captures);
    // The 400 by 200 picture is reduced by 0.4 to 160 by 80, larger than the 48 points at which
    // the menu shows it.
    EXPECT_EQ(thumbnails.thumbnail(first->path).size(), QSize(160, 80));

    // Its thumbnail changed on disk, the kept picture stays: another capture reads no file but its own.
    QSignalSpy changed(&thumbnails, &RecentCaptureThumbnails::changed);
    // Cuts the four characters of the ending, dot included, to get the thumbnail's name beside the
    // capture. The check that the file exists shows that the name is right before it is
    // overwritten.
    const QString firstThumbnail = first->path.chopped(4) + QStringLiteral(".thumb.png");
    ASSERT_TRUE(QFile::exists(firstThumbnail));
    // Only the size of this picture matters: if the file were read again, the thumbnail would be
    // 10 by 10 and no longer 160 by 80.
    ASSERT_TRUE(QImage(10, 10, QImage::Format_ARGB32).save(firstThumbnail));
    const std::optional<RecentCapture> second =
        captures.add(picture, QDateTime(QDate(2025, 1, 2), QTime(3, 5)));
    ASSERT_TRUE(second);
    // The spy was made after the first capture was added, so it counts the second one alone.
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(thumbnails.thumbnail(first->path).size(), QSize(160, 80));
    EXPECT_EQ(thumbnails.thumbnail(second->path).size(), QSize(160, 80));
    captures.remove(*first);
    // Removing the capture from the list drops its kept picture as well, and asking for it gives a
    // null image.
    EXPECT_TRUE(thumbnails.thumbnail(first->path).isNull());
}
