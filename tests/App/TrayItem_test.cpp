#include "App/Tray/TrayItem.h"
#include "support/IconInk.h"

#include <QAction>
#include <gtest/gtest.h>

// On a desktop without an icon theme the menu draws its own icons: every row the menu gives an
// icon shows one, and rows given none stay bare.
TEST(TrayItem, RowsWithAnIconShowOneWithoutAnIconTheme) {
    const WithoutIconTheme bareDesktop;
    const QList<TrayMenuItem> items = trayMenuItems(TrayMenuInputs{});
    TrayItem tray;
    tray.setItems(items);
    int withIcons = 0;
    for (const TrayMenuItem& item : items) {
        if (item.kind == TrayMenuItem::Kind::separator) {
            continue;
        }
        QAction* shown = nullptr;
        for (QAction* action : tray.menu().actions()) {
            shown = action->text() == item.title ? action : shown;
        }
        ASSERT_TRUE(shown) << item.title.toStdString();
        if (item.iconName.isEmpty()) {
            EXPECT_TRUE(shown->icon().isNull()) << item.title.toStdString();
        } else {
            ++withIcons;
            EXPECT_GT(inkedPixels(shown->icon()), 8) << item.title.toStdString() << " shows no icon";
        }
    }
    EXPECT_EQ(withIcons, 8);
}
