#include "Platform/HotKeyRegistryX11.h"
#include "Platform/Preferences.h"
#include "Settings/Widgets/KeyRecorderButton.h"
#include "Settings/Widgets/ShortcutRecorderRow.h"
#include "Settings/Widgets/ShortcutSearchField.h"
#include "Settings/Widgets/ShortcutSettingsView.h"
#include "support/TestApplication.h"
#include "support/WaitingAssertions.h"

#include <QApplication>
#include <QProcess>
#include <QTest>
#include <gtest/gtest.h>

namespace {

void xdotool(const QStringList& arguments) {
    ASSERT_EQ(QProcess::execute(QStringLiteral("xdotool"), arguments), 0)
        << arguments.join(' ').toStdString();
}

void clickOn(const QWidget& widget) {
    const QPoint centre = widget.mapToGlobal(widget.rect().center());
    xdotool({QStringLiteral("mousemove"), QString::number(centre.x()), QString::number(centre.y()),
             QStringLiteral("click"), QStringLiteral("1")});
}

} // namespace

TEST(ShortcutRecordingOnX11, TheCaptureKeyDoesNotFireWhileAKeyIsRecordedAndFiresAfterwards) {
    Preferences preferences(testScratchFolder() + QStringLiteral("/recording-display.conf"));
    HotKeyRegistryX11 hotKeys;
    ShortcutRegistry registry(preferences, hotKeys);
    ShortcutStore store(registry);
    QList<ShortcutAction> captured;
    store.installCaptureHandlers([&](ShortcutAction action) { captured.append(action); });
    const KeyShortcut areaKey = *store.currentKey(ShortcutAction::captureArea);
    ASSERT_EQ(displayText(areaKey), QStringLiteral("Ctrl+Alt+Shift+4"));

    ShortcutSettingsView view(store, [] {
        return SystemShortcutSettings{QStringLiteral("GNOME"), {}, {}, {}};
    });
    view.resize(560, 500);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view, stateBoundMs));
    // The list is built anew when the desktop's keys first come in.
    ASSERT_EVENTUALLY(view.hasSystemShortcuts());
    view.activateWindow();
    ASSERT_EVENTUALLY(QGuiApplication::focusWindow() == view.windowHandle());
    view.searchField().setText(QStringLiteral("zoom in"));
    view.refreshNow();
    ShortcutRecorderRow* row = view.row(ShortcutAction::zoomIn);
    ASSERT_NE(row, nullptr);
    // The list's layout is laid out now, so the button is where the click goes.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    ASSERT_TRUE(row->recorder().keyButton().isVisible());

    clickOn(row->recorder().keyButton());
    ASSERT_EVENTUALLY(row->recorder().recording().isRecording());
    xdotool({QStringLiteral("key"), QStringLiteral("ctrl+alt+shift+4")});
    // The capture key went to the recorder, which took it for Zoom in.
    ASSERT_EVENTUALLY(store.currentKey(ShortcutAction::zoomIn) == areaKey);
    // Had the capture key been held, X would have given it to the capture and not to the recorder.
    EXPECT_TRUE(captured.isEmpty());
    EXPECT_FALSE(hotKeys.isPaused());
    EXPECT_EQ(store.conflicts().size(), 1);

    xdotool({QStringLiteral("key"), QStringLiteral("ctrl+alt+shift+4")});
    ASSERT_EVENTUALLY_EQ(captured, QList{ShortcutAction::captureArea});
}
