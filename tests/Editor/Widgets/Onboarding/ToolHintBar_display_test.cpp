#include "Editor/Widgets/Onboarding/ToolHintBar.h"
#include "Settings/ShortcutStore.h"
#include "support/AccessibleEventLog.h"
#include "support/ScreenReaderDesktop.h"

#include <gtest/gtest.h>

// The hint bar is read out by its hint; a screen reader hears of it again only when the hint
// itself changes, not each time the bar is refreshed with the words it already has.
TEST(ToolHintBar, TellsAssistiveToolsOfANewHintOnly) {
    ScreenReaderDesktop desktop;
    ASSERT_EQ(desktop.start().toStdString(), "");
    ToolHintBar bar(ShortcutStore::shared());
    bar.show();
    bar.setTool(EditorTool::text);
    const QString hint = bar.accessibleName();
    EXPECT_EQ(hint, bar.hintText());
    AccessibleEventLog heard;
    bar.setTool(EditorTool::text);
    // Another command's key changes: the bar refreshes, with the same words.
    ShortcutStore::shared().setKey(ShortcutAction::importImages, std::nullopt);
    ShortcutStore::shared().resetAllShortcuts();
    EXPECT_TRUE(heard.objectsOf(QAccessible::NameChanged).isEmpty());
    bar.setTool(EditorTool::text, true);
    EXPECT_NE(bar.accessibleName(), hint);
    EXPECT_EQ(heard.objectsOf(QAccessible::NameChanged).count(&bar), 1);
}
