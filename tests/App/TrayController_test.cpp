#include "App/Tray/TrayController.h"
#include "Capture/CaptureFakes.h"
#include "Capture/CaptureFlow.h"
#include "Capture/RecentCaptures.h"
#include "Document/Document/CanvasDocument.h"
#include "Editor/Files/DocumentFiles.h"
#include "Editor/Files/ScriptedDocumentPrompts.h"
#include "Editor/Widgets/Window/EditorWindow.h"
#include "Editor/Widgets/Window/EditorWindowFiles.h"
#include "Platform/HotKeyRegistryFake.h"
#include "Platform/Preferences.h"
#include "Settings/ShortcutRegistry.h"
#include "Settings/ShortcutStore.h"
#include "support/TestApplication.h"
#include "support/WaitingAssertions.h"

#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const QString showStatusItemKey = QStringLiteral("vistrola.menuBar.showStatusItem");
const QString hideDockIconKey = QStringLiteral("vistrola.menuBar.hideDockIcon");

// The tray controller over the program's own services, with a fake desktop and a tray that comes
// and goes as the test says.
class TrayControllerTest : public ::testing::Test {
protected:
    TrayControllerTest() { Preferences::shared().clear(); }
    ~TrayControllerTest() override {
        Preferences::shared().clear();
        QApplication::setQuitOnLastWindowClosed(true);
    }

    QTemporaryDir work{testScratchFolder() + QStringLiteral("/tray-XXXXXX")};
    CanvasDocument document;
    ScriptedDocumentPrompts prompts;
    DocumentFiles files{document, prompts};
    EditorWindow window{document};
    EditorWindowFiles windowFiles{window, files};
    CaptureFlow flow;
    FakeCaptureDesktop desktop;
    RecentCaptures recentCaptures{work.filePath(QStringLiteral("Recent"))};
    HotKeyRegistryFake hotKeys;
    ShortcutRegistry registry{Preferences::shared(), hotKeys};
    ShortcutStore shortcuts{registry};
    bool trayAvailable = true;
    TrayController tray{{document, files, windowFiles, flow, desktop, window, Preferences::shared(),
                         recentCaptures, shortcuts, [this] { return trayAvailable; }}};
};

// Turning the tray icon off while the editor is put away brings the editor back, and closing it
// then ends the program; turning the icon on again lets the editor close into the tray.
TEST_F(TrayControllerTest, TheTrayPreferencesAreFollowedAsTheyChange) {
    tray.launch(false, {});
    ASSERT_TRUE(window.isVisible());
    EXPECT_TRUE(tray.item().isVisible());
    EXPECT_FALSE(QApplication::quitOnLastWindowClosed());
    window.hide();

    Preferences::shared().setValue(showStatusItemKey, false);
    EXPECT_FALSE(tray.item().isVisible());
    EXPECT_EQ(desktop.editorShown, 1);
    EXPECT_TRUE(QApplication::quitOnLastWindowClosed());

    Preferences::shared().setValue(showStatusItemKey, true);
    EXPECT_TRUE(tray.item().isVisible());
    EXPECT_FALSE(QApplication::quitOnLastWindowClosed());
    EXPECT_EQ(desktop.editorShown, 1);

    // Running without a window switches the icon back on first.
    Preferences::shared().setValue(showStatusItemKey, false);
    Preferences::shared().setValue(hideDockIconKey, true);
    EXPECT_TRUE(Preferences::shared().boolValue(showStatusItemKey, false));
    EXPECT_TRUE(tray.item().isVisible());
}

// A tray that comes up after the program (a panel late at login) gets the icon.
TEST_F(TrayControllerTest, ATrayThatAppearsLaterGetsTheIcon) {
    trayAvailable = false;
    tray.launch(false, {});
    EXPECT_FALSE(tray.item().isVisible());
    EXPECT_TRUE(QApplication::quitOnLastWindowClosed());
    trayAvailable = true;
    ASSERT_EVENTUALLY(tray.item().isVisible());
    EXPECT_FALSE(QApplication::quitOnLastWindowClosed());
}

} // namespace
