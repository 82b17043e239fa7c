/*
 * Runs the quick share card through its life without real waiting: a fake clock fires the panel's
 * timers only when a test advances it, in milliseconds. Showing a picture fades the card in and
 * starts an eight second countdown, which hovering, pinning or a drag holds. An action, a fling or
 * the end of the countdown closes the card. The recording actions tell what the panel passed on,
 * and the time steps sit one millisecond either side of a limit to pin it exactly.
 */
#include "Capture/Widgets/QuickShareCard.h"
#include "Capture/Widgets/QuickSharePanel.h"
#include "support/FakeViewTimers.h"

#include <QAccessible>
#include <QGuiApplication>
#include <QScreen>
#include <QToolButton>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// The panel on a hand-stepped clock, with actions that record what they were given.
class QuickSharePanelTest : public ::testing::Test {
protected:
    // The timers and the time source share one clock, so they cannot drift apart; now() is in
    // milliseconds and the panel takes seconds.
    QuickSharePanelTest()
        : panel(QuickSharePanel::Services{clock.factory(), [this] { return clock.now() / 1000.0; },
                                          [] { return false; }, [](const QImage&) { return std::nullopt; }}) {
        picture.fill(Qt::darkCyan);
        panel.setActions({[this](const QImage& image) { copied = image.size(); },
                          [this](const QImage&) { return saveResult; }, [this](const QImage&) { ++edits; }});
    }
    // Valid only after a show(), since the window is cast without a check.
    QuickShareCard& card() const { return *static_cast<QuickShareCard*>(panel.window()); }

    // Declared before the panel, so it is built first and still exists while the panel and its
    // timers are destroyed.
    FakeClock clock;
    QuickSharePanel panel;
    QImage picture{640, 400, QImage::Format_RGB32};
    QSize copied;
    // Empty stands for a save that wrote nothing, a path for one that succeeded.
    std::optional<QString> saveResult;
    int edits = 0;
};

TEST_F(QuickSharePanelTest, TheCardSitsInTheBottomRightCornerAndGoesAfterEightSeconds) {
    panel.show(picture);
    ASSERT_TRUE(panel.window());
    EXPECT_TRUE(panel.window()->isVisible());
    EXPECT_EQ(panel.window()->size(), QSize(260, 176));
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_EQ(panel.window()->frameGeometry().bottomRight(), area.bottomRight() - QPoint(8, 8));
    // It fades in where it stands over 0.18 s.
    EXPECT_EQ(panel.window()->windowOpacity(), 0);
    clock.advance(90);
    // 90 ms is half of the 180 ms fade; the tolerance leaves room for the timer's steps.
    EXPECT_NEAR(panel.window()->windowOpacity(), 0.5, 0.03);
    clock.advance(100);
    EXPECT_EQ(panel.window()->windowOpacity(), 1);
    EXPECT_EQ(panel.window()->frameGeometry().bottomRight(), area.bottomRight() - QPoint(8, 8));
    // 190 ms have passed already, so this brings the total to 7999 ms, the last one at which the
    // card is up.
    clock.advance(7999 - 190);
    EXPECT_TRUE(panel.isShown());
    clock.advance(1);
    EXPECT_FALSE(panel.isShown());
    EXPECT_FALSE(panel.window()->isVisible());
}

TEST_F(QuickSharePanelTest, HoveringAndPinningHoldTheCountdown) {
    panel.show(picture);
    clock.advance(7000);
    panel.setHovering(true);
    // 20 seconds after the show, far beyond the limit, yet the card stays while hovered.
    clock.advance(13000);
    EXPECT_TRUE(panel.isShown());
    panel.setHovering(false);
    // Leaving starts a full eight seconds again, not the one second that was left when the pointer
    // came.
    clock.advance(7999);
    EXPECT_TRUE(panel.isShown());
    clock.advance(1);
    EXPECT_FALSE(panel.isShown());

    panel.show(picture);
    panel.setPinned(true);
    panel.setHovering(true);
    panel.setPinned(false);
    // Unpinned under the pointer: no countdown until the pointer leaves.
    EXPECT_FALSE(panel.isCountingDown());
    panel.setHovering(false);
    EXPECT_TRUE(panel.isCountingDown());
}

TEST_F(QuickSharePanelTest, ActionsCloseTheCardExceptASaveThatWroteNothing) {
    panel.show(picture);
    // saveResult is still empty here, so the card has to stay and the picture is not lost.
    panel.save();
    EXPECT_TRUE(panel.isShown());
    saveResult = QStringLiteral("/somewhere/Shot.png");
    panel.save();
    EXPECT_FALSE(panel.isShown());

    panel.show(picture);
    panel.copy();
    EXPECT_EQ(copied, picture.size());
    EXPECT_FALSE(panel.isShown());

    panel.show(picture);
    int deleted = 0;
    // Set after show(), because the delete action belongs to one capture: the next show() drops
    // it, and the later deletion leaves the count at 1.
    panel.setDeleteCapture([&deleted] { ++deleted; });
    panel.deleteCapture();
    EXPECT_EQ(deleted, 1);
    EXPECT_FALSE(panel.isShown());
    // Delete without a delete action only closes.
    panel.show(picture);
    panel.deleteCapture();
    EXPECT_EQ(deleted, 1);

    panel.show(picture);
    panel.edit();
    EXPECT_EQ(edits, 1);
    // Nothing shown: the actions do nothing.
    panel.copy();
    panel.edit();
    EXPECT_EQ(edits, 1);
}

TEST_F(QuickSharePanelTest, ANewCaptureReplacesTheCardInTheSameWindowUnpinned) {
    panel.show(picture);
    QWidget* first = panel.window();
    card().pinButton()->click();
    EXPECT_TRUE(panel.isPinned());
    EXPECT_EQ(card().pinButton()->toolTip(), QStringLiteral("Unpin thumbnail"));
    // Far past eight seconds, so only the pin can be keeping the card up.
    clock.advance(60000);
    EXPECT_TRUE(panel.isShown());

    panel.show(picture);
    EXPECT_EQ(panel.window(), first);
    // The pin belonged to the old capture. Carried over, it would keep the new card from ever
    // counting down.
    EXPECT_FALSE(panel.isPinned());
    EXPECT_EQ(card().pinButton()->toolTip(), QStringLiteral("Pin thumbnail"));
    clock.advance(8000);
    EXPECT_FALSE(panel.isShown());
}

TEST_F(QuickSharePanelTest, AFlingDismissesAndASettleStartsAFreshCountdown) {
    panel.show(picture);
    ThumbnailMotion* motion = panel.motion();
    ASSERT_TRUE(motion);
    clock.advance(5000);
    motion->begin();
    EXPECT_FALSE(panel.isCountingDown());
    motion->track(30);
    motion->end(0, false);
    // Time for the card to settle back after a slow release. Only 3 of the first 8 seconds were
    // left, so still being shown 7999 ms later proves a fresh countdown.
    clock.advance(480);
    EXPECT_TRUE(panel.isCountingDown());
    clock.advance(7999);
    EXPECT_TRUE(panel.isShown());

    motion->begin();
    // A release at speed 2000 counts as a fling, where the release at 0 above settled.
    motion->end(2000, false);
    clock.advance(240);
    // The card goes once the motion's own call has returned.
    QCoreApplication::processEvents();
    EXPECT_FALSE(panel.isShown());
}

TEST_F(QuickSharePanelTest, TheCardIsOneAccessibleElementWhoseActionsAreItsButtons) {
    panel.show(picture);
    QAccessibleInterface* card = QAccessible::queryAccessibleInterface(panel.window());
    ASSERT_TRUE(card);
    EXPECT_EQ(card->text(QAccessible::Name), QStringLiteral("Captured screenshot"));
    // The buttons are offered as actions of the card, not as children, so a screen reader meets a
    // single element.
    EXPECT_EQ(card->childCount(), 0);
    QAccessibleActionInterface* actions = card->actionInterface();
    ASSERT_TRUE(actions);
    EXPECT_EQ(actions->actionNames(),
              (QStringList{QStringLiteral("Edit"), QStringLiteral("Delete"), QStringLiteral("Copy"),
                           QStringLiteral("Save"), QStringLiteral("Close"), QStringLiteral("Pin")}));
    actions->doAction(QStringLiteral("Pin"));
    EXPECT_TRUE(panel.isPinned());
    // The list follows the panel's state: the same interface now names the last action for what it
    // would do next.
    EXPECT_EQ(actions->actionNames().last(), QStringLiteral("Unpin"));
    actions->doAction(QStringLiteral("Copy"));
    EXPECT_EQ(copied, picture.size());
    EXPECT_FALSE(panel.isShown());
}

} // namespace
