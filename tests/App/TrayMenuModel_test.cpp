#include "App/Tray/TrayMenuModel.h"

#include <gtest/gtest.h>

namespace {

QStringList titlesOf(const QList<TrayMenuItem>& items) {
    QStringList titles;
    for (const TrayMenuItem& item : items) {
        titles.append(item.kind == TrayMenuItem::Kind::separator ? QStringLiteral("-") : item.title);
    }
    return titles;
}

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
    EXPECT_EQ(itemWithId(items, TrayMenuIds::quit).key, QKeySequence(QStringLiteral("Ctrl+Q")));
}

TEST(TrayMenuModel, EmptyRecentListsSayThatAloneWithoutAClearItem) {
    const QList<TrayMenuItem> items = trayMenuItems({});
    for (const auto& [id, text] : {std::pair{TrayMenuIds::recentCaptures, "No captures yet"},
                                   std::pair{TrayMenuIds::recentProjects, "No projects yet"}}) {
        const TrayMenuItem& submenu = itemWithId(items, id);
        EXPECT_TRUE(submenu.enabled);
        ASSERT_EQ(submenu.children.size(), 1) << id;
        EXPECT_EQ(submenu.children[0].kind, TrayMenuItem::Kind::text);
        EXPECT_EQ(submenu.children[0].title, QLatin1String(text));
        EXPECT_FALSE(submenu.children[0].enabled);
    }
}

TEST(TrayMenuModel, RecentListsNameTheirEntriesAndEndWithAClearItem) {
    TrayMenuInputs inputs;
    inputs.recentCaptures = {{QStringLiteral("10:42"), QImage(2400, 1200, QImage::Format_RGB32)},
                             {QStringLiteral("09:15"), QImage(30, 20, QImage::Format_RGB32)}};
    inputs.recentProjects = {QStringLiteral("/home/ann/Trip Notes.vistrola"),
                             QStringLiteral("/home/ann/v1.2 draft.vistrola")};
    const QList<TrayMenuItem> items = trayMenuItems(inputs);
    const TrayMenuItem& captures = itemWithId(items, TrayMenuIds::recentCaptures);
    EXPECT_EQ(titlesOf(captures.children), (QStringList{"10:42", "09:15", "-", "Clear Recent Captures"}));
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
    idle.backgroundRemoval.available = true;
    idle.upscale.available = true;
    TrayMenuInputs capturing = idle;
    capturing.isCapturing = true;
    const QList<TrayMenuItem> before = trayMenuItems(idle);
    const QList<TrayMenuItem> during = trayMenuItems(capturing);
    ASSERT_EQ(before.size(), during.size());
    for (int i = 0; i < before.size(); ++i) {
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
    const Case cases[] = {
        {false, false, false}, {true, false, true}, {false, true, true}, {true, true, true}};
    for (const Case& c : cases) {
        TrayMenuInputs inputs;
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
    const std::pair<QSize, QSizeF> cases[] = {
        {{2400, 1200}, {48, 24}}, {{1200, 2400}, {24, 48}}, {{30, 20}, {30, 20}},
        {{48, 48}, {48, 48}},     {{96, 10}, {48, 5}},      {{0, 20}, {0, 20}},
    };
    for (const auto& [pixels, points] : cases) {
        EXPECT_EQ(menuThumbnailSize(pixels), points) << pixels.width() << "x" << pixels.height();
    }
}
