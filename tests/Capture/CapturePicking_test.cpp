/*
 * Checks the rules for picking a window or display by hand: which windows are offered, which one
 * lies under the pointer, what its label says and where the label goes. The functions work on
 * plain values, so no desktop is needed. Window lists run from front to back, and a lookup that
 * finds nothing gives an empty optional.
 */
#include "Capture/CapturePicking.h"

#include <gtest/gtest.h>

namespace {

TEST(CapturePicking, OffersOnlyVisibleOrdinaryWindowsOfAtLeast40Points) {
    struct Case {
        const char* name;
        DesktopWindowInfo window;
        bool offered;
    };
    // The first row is exactly on the limit of 40 × 40, and the next two miss it by 1 on one side.
    // Process 77 is left out as the program's own; window 7 is left out by its id, since its
    // process, 78, would let it through.
    const Case cases[] = {
        {"ordinary", {1, QRect(0, 0, 40, 40), "Mail", "Inbox", 10, false, true}, true},
        {"39 wide", {2, QRect(0, 0, 39, 400), "Mail", "", 10, false, true}, false},
        {"39 high", {3, QRect(0, 0, 400, 39), "Mail", "", 10, false, true}, false},
        {"panel", {4, QRect(0, 0, 400, 400), "Panel", "", 10, true, false}, false},
        {"minimised", {5, QRect(0, 0, 400, 400), "Mail", "", 10, false, false}, false},
        {"own process", {6, QRect(0, 0, 400, 400), "Vistrola", "", 77, false, true}, false},
        {"picker panel", {7, QRect(0, 0, 400, 400), "Vistrola", "", 78, false, true}, false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        EXPECT_EQ(pickableWindows({test.window}, qint64(77), {7}).size(), test.offered ? 1 : 0);
    }
    // Without excluding its own process, the program's windows are offered, its panels never.
    EXPECT_EQ(pickableWindows({cases[5].window, cases[6].window}, std::nullopt, {7}).size(), 1);
}

TEST(CapturePicking, TheFrontMostWindowUnderThePointerWins) {
    // Both windows contain (150, 150), so their order in the list decides.
    const QList<PickableWindow> windows{{1, QRect(100, 100, 200, 200), "Front", "", 1},
                                        {2, QRect(0, 0, 500, 500), "Back", "", 2}};
    EXPECT_EQ(windowAt(windows, QPoint(150, 150))->id, 1u);
    EXPECT_EQ(windowAt(windows, QPoint(50, 50))->id, 2u);
    EXPECT_FALSE(windowAt(windows, QPoint(600, 50)));
}

TEST(CapturePicking, LabelsNameTheWindowItsProgramAndSize) {
    const auto label = [](const char* owner, const char* title) {
        return windowLabel(
            {1, QRect(0, 0, 1281, 800), QString::fromUtf8(owner), QString::fromUtf8(title), 1});
    };
    // The program's name takes the second line only when the title fills the first and differs
    // from it. Otherwise the size stands there alone.
    EXPECT_EQ(label("Mail", "Inbox"), (CaptureLabel{"Inbox", "Mail \u00B7 1281 \u00D7 800"}));
    EXPECT_EQ(label("Mail", ""), (CaptureLabel{"Mail", "1281 \u00D7 800"}));
    EXPECT_EQ(label("Mail", "Mail"), (CaptureLabel{"Mail", "1281 \u00D7 800"}));
    EXPECT_EQ(label("", "Notes"), (CaptureLabel{"Notes", "1281 \u00D7 800"}));
    EXPECT_EQ(label("", ""), (CaptureLabel{"Window", "1281 \u00D7 800"}));
    EXPECT_EQ(displayLabel("HDMI-1", QSize(3024, 1964)), (CaptureLabel{"HDMI-1", "3024 \u00D7 1964"}));
}

TEST(CapturePicking, TheLabelGoesOnTheScreenUnderTheBottomEdgeAndStaysOnIt) {
    const QRect left(0, 0, 1000, 800);
    const QRect right(1000, 0, 1000, 800);
    // The middle of the bottom edge decides; off every screen, the larger overlap does.
    EXPECT_EQ(labelScreenFrame(QRect(900, 100, 400, 300), {left, right}), right);
    // The middle of this edge is 600 + 250 = 850, on the left screen, although the frame reaches
    // over to 1100. In the check above it is 900 + 200 = 1100, on the right one.
    EXPECT_EQ(labelScreenFrame(QRect(600, 100, 500, 300), {left, right}), left);
    EXPECT_EQ(labelScreenFrame(QRect(100, 700, 700, 300), {left, right}), left);
    // This frame overlaps neither screen, and the first in the list is taken.
    EXPECT_EQ(labelScreenFrame(QRect(2500, 100, 10, 10), {left, right}), left);
    EXPECT_FALSE(labelScreenFrame(QRect(0, 0, 10, 10), {}));

    const QSize box(200, 50);
    // Centring gives x = 100 + (400 - 200) / 2 = 200, and y is 100 + 300 + 10 = 410. In the next
    // check the box would end at 860 on a screen 800 high, so it moves up to 800 - 10 - 50 = 740.
    EXPECT_EQ(labelBox(QRect(100, 100, 400, 300), left, box), QRect(200, 410, 200, 50))
        << "10 below, centred";
    EXPECT_EQ(labelBox(QRect(100, 500, 400, 300), left, box), QRect(200, 740, 200, 50))
        << "no room below: inside, 10 above the bottom edge";
    EXPECT_EQ(labelBox(QRect(-150, 100, 200, 300), left, box), QRect(10, 410, 200, 50))
        << "10 from the left edge";
    EXPECT_EQ(labelBox(left, left, box), QRect(400, 740, 200, 50))
        << "a display: centred, 10 above its bottom";
}

} // namespace
