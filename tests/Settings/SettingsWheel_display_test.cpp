#include "Platform/HotKeyRegistryFake.h"
#include "Platform/Preferences.h"
#include "Settings/ShortcutRegistry.h"
#include "Settings/ShortcutStore.h"
#include "Settings/Widgets/PreferenceControls.h"
#include "Settings/Widgets/SettingsForm.h"
#include "Settings/Widgets/SettingsServices.h"
#include "Settings/Widgets/SettingsTabs.h"
#include "Settings/Widgets/SettingsWindow.h"
#include "support/ProgramUnderTest.h"
#include "support/WaitingAssertions.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QProcess>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// One notch down the wheel with the pointer over `widget`, as a mouse on the desktop sends it.
void wheelDownOver(const QWidget& widget) {
    const QPoint centre = widget.mapToGlobal(widget.rect().center());
    runXTool(QStringLiteral("xdotool"),
             {QStringLiteral("mousemove"), QString::number(centre.x()), QString::number(centre.y()),
              QStringLiteral("click"), QStringLiteral("5")});
}

} // namespace

// Scrolling down the Capture tab with the pointer passing over its controls scrolls the page and
// changes none of them; a control clicked into first follows the wheel.
TEST(SettingsWheelOnX11, AWheelOverUnfocusedControlsScrollsThePageAndWritesNothing) {
    Preferences::shared().clear();
    HotKeyRegistryFake hotKeys;
    ShortcutRegistry registry(Preferences::shared(), hotKeys);
    ShortcutStore store(registry);
    SettingsServices services = SettingsServices::standard();
    services.shortcuts = &store;
    services.trayAvailable = [] { return true; };
    SettingsWindow window;
    addSettingsTabs(window, services);
    window.resize(640, 420);
    window.tabs().setCurrentIndex(2);
    window.present();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, stateBoundMs));
    ASSERT_EVENTUALLY(QGuiApplication::focusWindow() == window.windowHandle());
    auto* page = qobject_cast<SettingsForm*>(window.tabs().currentWidget());
    ASSERT_NE(page, nullptr);
    ASSERT_GT(page->verticalScrollBar()->maximum(), 0) << "the page must be taller than the window";

    QSignalSpy written(&Preferences::shared(), &Preferences::changed);
    for (const char* key : {"vistrola.capture.subjectMargin", "vistrola.capture.delay"}) {
        auto* control = window.findChild<QWidget*>(QLatin1String(key));
        ASSERT_NE(control, nullptr) << key;
        // Scrolling moves the controls at once; where the wheel goes is worked out from there.
        page->ensureWidgetVisible(control);
        const int scrolled = page->verticalScrollBar()->value();
        auto* slider = qobject_cast<SettingsSlider*>(control);
        wheelDownOver(slider ? static_cast<QWidget&>(slider->slider()) : *control);
        ASSERT_EVENTUALLY(page->verticalScrollBar()->value() > scrolled ||
                          page->verticalScrollBar()->value() == page->verticalScrollBar()->maximum());
        // The page scrolled, so the one wheel event has been handled: it wrote nothing on its way.
        EXPECT_EQ(written.count(), 0) << key;
        EXPECT_FALSE(control->hasFocus()) << key << ": the wheel gives no focus";
    }

    auto* delay = window.findChild<QComboBox*>(QStringLiteral("vistrola.capture.delay"));
    page->ensureWidgetVisible(delay);
    delay->setFocus();
    ASSERT_EVENTUALLY(delay->hasFocus());
    wheelDownOver(*delay);
    ASSERT_EVENTUALLY(Preferences::shared().contains(QStringLiteral("vistrola.capture.delay")));
    EXPECT_EQ(Preferences::shared().doubleValue(QStringLiteral("vistrola.capture.delay"), 0), 2.0);
    Preferences::shared().clear();
}
