/*
 * Drives the capture windows on a live X display: xdotool moves the pointer, clicks and presses
 * keys, and the tests read back answers, window geometry and screen pixels. Input and window
 * changes reach the application through the event loop, so a step that depends on one first waits
 * for it, up to a bound. Keys go to whichever window has the focus, hence the waits for the
 * keyboard before a key is sent. The picker, the quick share panel and the permission card are
 * reached through static accessors, so what a test opens there has to be closed by its end.
 */
#include "Capture/Widgets/CapturePicker.h"
#include "Capture/Widgets/CountdownPanel.h"
#include "Capture/Widgets/PermissionCard.h"
#include "Capture/Widgets/QuickShareCard.h"
#include "Capture/Widgets/QuickSharePanel.h"
#include "Capture/Widgets/ToastPanel.h"
#include "Capture/Widgets/WidgetCaptureDesktop.h"
#include "Platform/DesktopCompositing.h"
#include "support/ProgramUnderTest.h"
#include "support/WaitingAssertions.h"

#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

void movePointer(const QPoint& point) {
    // Screen coordinates, passed as separate arguments. The matching Qt event arrives later, so
    // callers wait for its effect.
    runXTool(QStringLiteral("xdotool"),
             {"mousemove", QString::number(point.x()), QString::number(point.y())});
}

// A window of the test's own to point at.
class TargetWindow : public QWidget {
public:
    // Covers x 200 to 619 and y 150 to 449 unless the window manager moves it, so the points (400,
    // 300) and (410, 310) used below fall inside.
    TargetWindow() {
        setWindowTitle(QStringLiteral("Inbox"));
        setGeometry(200, 150, 420, 300);
        show();
    }
};

TEST(CapturePickerWindows, PointingAtAWindowAndPressingReturnPicksIt) {
    TargetWindow target;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&target, stateBoundMs));
    // The outer optional tells whether the picker has answered at all, the inner one whether it
    // picked something. A cancelled picker therefore leaves an outer value holding an empty inner
    // one.
    std::optional<std::optional<CaptureTarget>> answer;
    movePointer(QPoint(400, 300));
    CapturePicker::present(PickerMode::window, false,
                           [&answer](const std::optional<CaptureTarget>& picked) { answer = picked; });
    ASSERT_TRUE(CapturePicker::current());
    ASSERT_EQ(CapturePicker::current()->panels().size(), QGuiApplication::screens().size());
    ASSERT_EVENTUALLY(CapturePicker::current()->panels().first()->isVisible());
    // The pointer already stood over the target before the picker opened. Moving it by 10 points
    // gives the visible panel a motion event to find the window from.
    movePointer(QPoint(410, 310));
    ASSERT_EVENTUALLY(CapturePicker::current()->hovered().has_value());
    EXPECT_EQ(CapturePicker::current()->hovered()->target.windowID, quint32(target.winId()));
    EXPECT_EQ(CapturePicker::current()->hovered()->label.title, QStringLiteral("Inbox"));
    // Return sent before the picker has the keyboard would go to another window, and the wait for
    // an answer would run out.
    ASSERT_EVENTUALLY(CapturePicker::current()->holdsKeyboard());
    runXTool(QStringLiteral("xdotool"), {"key", "Return"});
    ASSERT_EVENTUALLY(answer.has_value());
    ASSERT_TRUE(answer->has_value());
    EXPECT_EQ((*answer)->kind, CaptureTarget::Kind::window);
    EXPECT_EQ((*answer)->windowID, quint32(target.winId()));
    // The picker is already gone once its answer has arrived.
    EXPECT_FALSE(CapturePicker::current());
}

TEST(CapturePickerWindows, EscapeAndANewPickerEndWithNothing) {
    std::optional<std::optional<CaptureTarget>> first;
    std::optional<std::optional<CaptureTarget>> second;
    CapturePicker::present(PickerMode::display, true, [&first](const auto& picked) { first = picked; });
    CapturePicker::present(PickerMode::display, true, [&second](const auto& picked) { second = picked; });
    // Asserted without waiting: the first callback has to run inside the second present() call,
    // with an empty target.
    ASSERT_TRUE(first.has_value()) << "opening another picker ends the first";
    EXPECT_FALSE(first->has_value());
    // current() is now the second picker, and Escape must not be sent before that one holds the
    // keyboard.
    ASSERT_EVENTUALLY(CapturePicker::current() && CapturePicker::current()->holdsKeyboard());
    runXTool(QStringLiteral("xdotool"), {"key", "Escape"});
    ASSERT_EVENTUALLY(second.has_value());
    EXPECT_FALSE(second->has_value());
}

TEST(CapturePickerWindows, AClickOnADisplayPicksItByName) {
    std::optional<std::optional<CaptureTarget>> answer;
    movePointer(QPoint(50, 50));
    CapturePicker::present(PickerMode::display, true, [&answer](const auto& picked) { answer = picked; });
    // On screen, so the click lands on the panel rather than on whatever lay below.
    ASSERT_EVENTUALLY(CapturePicker::current() && CapturePicker::current()->holdsKeyboard());
    runXTool(QStringLiteral("xdotool"), {"click", "1"});
    ASSERT_EVENTUALLY(answer.has_value());
    ASSERT_TRUE(answer->has_value());
    // The answer is compared with the primary display, so the point (50, 50) has to lie on it.
    EXPECT_EQ((*answer)->screenName, QGuiApplication::primaryScreen()->name());
    const WidgetCaptureDesktop desktop;
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // The name in the answer is enough to find the display again; an unknown name gives an empty
    // result rather than some default rectangle.
    EXPECT_EQ(desktop.screenGeometry((*answer)->screenName), screen);
    EXPECT_FALSE(desktop.screenGeometry(QStringLiteral("no such display")));
}

TEST(CaptureWindows, TheToastSitsCentredAboveTheBottomAndCutsLongTextInTheMiddle) {
    ToastHUD toast;
    ToastPanel panel(toast);
    toast.setSurface(&panel);
    movePointer(QPoint(20, 20));
    // 300 letters are far wider than the text may be. The END mark shows where the cut falls: it
    // survives a cut in the middle and would be lost by one at the end.
    toast.show({QString(300, QLatin1Char('x')) + QStringLiteral("END"),
                QStringLiteral("checkmark.circle.fill"), QStringLiteral("Reveal")});
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel, stateBoundMs));
    const QRect free = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_NEAR(panel.geometry().center().x(), free.center().x(), 1);
    // QRect::bottom() is the last row inside the rectangle on both sides, so the distance is
    // exactly 64.
    EXPECT_EQ(panel.geometry().bottom(), free.bottom() - 64);
    const auto* text = panel.findChild<QLabel*>(QStringLiteral("vistrola.toast.text"));
    ASSERT_TRUE(text);
    EXPECT_TRUE(text->text().contains(QChar(0x2026)));
    EXPECT_TRUE(text->text().endsWith(QStringLiteral("END")));
    EXPECT_LE(text->width(), ToastPanel::maximumTextWidth);
    toast.dismiss();
    ASSERT_EVENTUALLY(!panel.isVisible());
    // The panel is declared after the toast and is destroyed first, so the toast has to let go of
    // it before the scope ends.
    toast.setSurface(nullptr);
}

// Where the toast would cover a panel it keeps clear of (the editor's tip, along the bottom of a
// window that fills the screen), it stands 8 points above the panel, still centred; while the panel
// is hidden, in its usual place.
TEST(CaptureWindows, TheToastStandsAboveAPanelItKeepsClearOf) {
    const QRect free = QGuiApplication::primaryScreen()->availableGeometry();
    QWidget window(nullptr, Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint);
    // Unmanaged and frameless, the window takes the available area exactly, so the tip's place
    // inside it can be worked out from that area.
    window.setGeometry(free);
    auto* tip = new QWidget(&window);
    // 450 wide and centred, 52 high, with 66 points left below it. A toast in its usual place ends
    // 76 points above the bottom once its 12 point margin is taken off, which is inside the tip's
    // rows.
    tip->setGeometry(free.width() / 2 - 225, free.height() - 66 - 52, 450, 52);
    ToastPanel::keepClearOf(tip);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, stateBoundMs));
    const QRect tipOnScreen(tip->mapToGlobal(QPoint(0, 0)), tip->size());

    ToastHUD toast;
    ToastPanel panel(toast);
    toast.setSurface(&panel);
    movePointer(QPoint(20, 20));
    // Shown comes first, so the second pass also proves that a raised toast returns to its usual
    // place.
    for (const bool tipShown : {true, false}) {
        SCOPED_TRACE(tipShown ? "tip shown" : "tip hidden");
        tip->setVisible(tipShown);
        toast.show({QStringLiteral("Saved to ~/Vistrola 2026-12-17 at 11.14.18.png"),
                    QStringLiteral("checkmark.circle.fill"), QStringLiteral("Reveal")});
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel, stateBoundMs));
        // The panel is 12 points larger than the visible capsule on each side, and the gap to the
        // tip is measured from the capsule.
        const QRect capsule = panel.geometry().adjusted(12, 12, -12, -12);
        EXPECT_NEAR(capsule.center().x(), free.center().x(), 1);
        if (tipShown) {
            // bottom() is the last row of the capsule itself. With the tip's top at 500 the
            // capsule ends on row 491, and rows 492 to 499 are the 8 clear points.
            EXPECT_EQ(capsule.bottom(), tipOnScreen.top() - 9);
        } else {
            EXPECT_EQ(panel.geometry().bottom(), free.bottom() - 64);
        }
    }
    toast.dismiss();
    ASSERT_EVENTUALLY(!panel.isVisible());
    toast.setSurface(nullptr);
}

TEST(CaptureWindows, TheCountdownEasesEachNewNumberIn) {
    CountdownPanel countdown;
    countdown.showRemaining(3);
    EXPECT_EQ(countdown.changeProgress(), 1) << "the first number shows at once";
    countdown.showRemaining(2);
    // Read straight after the change, while the new number is still easing in; waiting first could
    // miss it.
    EXPECT_LT(countdown.changeProgress(), 1);
    ASSERT_EVENTUALLY(countdown.changeProgress() == 1);
    countdown.showRemaining(2);
    EXPECT_EQ(countdown.changeProgress(), 1) << "the same number does not change";
}

TEST(CaptureWindows, HidingAndRestoringTheApplicationsTitledWindowsOnly) {
    QWidget titled;
    titled.setWindowTitle(QStringLiteral("Vistrola"));
    titled.setObjectName(QLatin1String(WidgetCaptureDesktop::editorWindowName));
    titled.show();
    // Visible like the titled window but a panel, so it must be neither hidden nor counted.
    CountdownPanel countdownLike;
    countdownLike.showRemaining(3);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&titled, stateBoundMs));
    WidgetCaptureDesktop desktop;
    EXPECT_EQ(desktop.hideAppWindows(), 1) << "panels stay";
    EXPECT_FALSE(titled.isVisible());
    EXPECT_TRUE(countdownLike.isVisible());
    desktop.restoreWindows(true);
    EXPECT_TRUE(titled.isVisible());
    // The object name set above is the editor's, and the lookup has to return this very widget
    // after it was hidden and restored.
    EXPECT_EQ(WidgetCaptureDesktop::findEditorWindow(), &titled);
}

// Xvfb runs no compositing manager, so a translucent window's clear parts would show black: the
// toast and the countdown are cut to what they draw, and what lies under their corners shows.
TEST(CaptureWindows, WithoutACompositorTheToastTheCountdownAndTheQuickShareCardShowNoBlackCorners) {
    // With a compositor the clear corners would blend properly and the checks below would prove
    // nothing, so the test stops here.
    ASSERT_FALSE(desktopComposites());
    QWidget backdrop(nullptr, Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint);
    QPalette white = backdrop.palette();
    // Pure white is a colour the sampled shapes do not have, so a white pixel means the backdrop
    // shows through and black means an uncut corner.
    white.setColor(QPalette::Window, Qt::white);
    backdrop.setPalette(white);
    backdrop.setAutoFillBackground(true);
    backdrop.setGeometry(QGuiApplication::primaryScreen()->geometry());
    backdrop.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&backdrop, stateBoundMs));

    ToastHUD toast;
    ToastPanel panel(toast);
    toast.setSurface(&panel);
    toast.show({QStringLiteral("Saved"), QStringLiteral("checkmark.circle.fill"), std::nullopt});
    CountdownPanel countdown;
    countdown.showRemaining(3);
    QImage capture(800, 500, QImage::Format_RGB32);
    capture.fill(QColor(200, 80, 40));
    QuickSharePanel& quickShare = QuickSharePanel::shared();
    quickShare.show(capture);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel, stateBoundMs));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&countdown, stateBoundMs));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(quickShare.window(), stateBoundMs));
    const int cardMargin = QuickShareCard::padding;
    // The points are relative to each window's top left. (2, 2) lies in the corner that is cut
    // away, and half the height picks the row where a rounded left end reaches furthest out.
    const struct {
        const QWidget* window;
        // Outside the shape it draws, and just inside its left edge, clear of any text.
        QPoint outside;
        QPoint inside;
    } windows[] = {
        {&panel, {2, 2}, {16, panel.height() / 2}},
        {&countdown, {2, 2}, {16, countdown.height() / 2}},
        {quickShare.window(),
         {cardMargin / 2, quickShare.window()->height() / 2},
         {cardMargin + 2, quickShare.window()->height() / 2}},
    };
    // Exposed is not yet painted: the screen is taken again until every window shows its shape.
    const auto showsShapes = [&windows](const QImage& shot) {
        // Both halves are needed: a window that is not painted yet can leave white at the inside
        // point as well, which the outside check alone would accept.
        return std::all_of(std::begin(windows), std::end(windows), [&shot](const auto& window) {
            const QPoint origin = window.window->geometry().topLeft();
            // Screen positions serve directly as pixel positions in the shot, which holds for a
            // screen at the origin with one pixel per point.
            return shot.pixelColor(origin + window.outside) == QColor(Qt::white) &&
                   shot.pixelColor(origin + window.inside) != QColor(Qt::white);
        });
    };
    QImage screen;
    // The result is dropped on purpose. After a timeout the last shot stays in screen, and the
    // loop below reports which window and which point are wrong.
    static_cast<void>(QTest::qWaitFor(
        [&] {
            screen = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
            return showsShapes(screen);
        },
        60000));
    for (const auto& window : windows) {
        SCOPED_TRACE(window.window->objectName().toStdString());
        const QPoint origin = window.window->geometry().topLeft();
        EXPECT_EQ(screen.pixelColor(origin + window.outside), QColor(Qt::white));
        EXPECT_NE(screen.pixelColor(origin + window.inside), QColor(Qt::white));
    }
    // The card's rounded corner is cut too.
    EXPECT_EQ(
        screen.pixelColor(quickShare.window()->geometry().topLeft() + QPoint(cardMargin + 1, cardMargin + 1)),
        QColor(Qt::white));
    // The shared panel outlives this test, so its card would otherwise stay on screen for later
    // ones.
    quickShare.dismiss();
    toast.setSurface(nullptr);
}

// Asked again while it is open, the card comes to the front instead of a second one; Escape
// ("Not now") closes it.
TEST(CaptureWindows, ThePermissionCardIsOneAndEscapeClosesIt) {
    PermissionCard& card = PermissionCard::shared();
    card.show();
    QWidget* first = card.window();
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(first, stateBoundMs));
    card.show();
    // The same pointer and a single entry among the top-level widgets rule out both a replaced and
    // a second card.
    EXPECT_EQ(card.window(), first);
    EXPECT_EQ(QApplication::topLevelWidgets().count(first), 1);
    // --sync makes xdotool wait for the focus change, but Qt learns of it by an event, hence the
    // further wait before Escape is sent.
    runXTool(QStringLiteral("xdotool"), {"windowfocus", "--sync", QString::number(first->winId())});
    ASSERT_EVENTUALLY(first->isActiveWindow());
    runXTool(QStringLiteral("xdotool"), {"key", "Escape"});
    // Closing may delete the window or only hide it; either one counts.
    ASSERT_EVENTUALLY(card.window() == nullptr || !card.window()->isVisible());
}

} // namespace
