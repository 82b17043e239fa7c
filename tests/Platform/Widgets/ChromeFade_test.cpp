/*
 * Shows and hides widgets through ChromeFade, once with reduced motion and once with animation.
 * Each pass sets the environment variable first, then checks the state right after a call and
 * again once the fade has ended. A child badge and a top-level popover are both covered.
 */
#include "Platform/MotionCues.h"
#include "Platform/Widgets/ChromeFade.h"
#include "support/WaitingAssertions.h"

#include <QPropertyAnimation>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// A running fade is recognised by an animation that is a direct child of the widget, so this
// relies on the animation being gone once it ends.
bool fading(const QWidget& widget) {
    return widget.findChild<QPropertyAnimation*>(QString(), Qt::FindDirectChildrenOnly) != nullptr;
}

// Waits until no fade runs and the widget draws plainly again.
void settle(const QWidget& widget) {
    ASSERT_EVENTUALLY(!fading(widget));
    EXPECT_EQ(widget.graphicsEffect(), nullptr);
    EXPECT_DOUBLE_EQ(widget.windowOpacity(), 1);
}

TEST(ChromeFade, FadesChromeInAndOutOrChangesAtOnceWhenTheDesktopAsksForLessMotion) {
    struct Case {
        const char* reduceMotion;
        bool animates;
    };
    for (const Case& c : {Case{"1", false}, Case{"0", true}}) {
        SCOPED_TRACE(c.reduceMotion);
        qputenv("VISTROLA_REDUCE_MOTION", c.reduceMotion);
        EXPECT_EQ(MotionCues::reduceMotion(), !c.animates);
        QWidget window;
        window.resize(240, 120);
        auto* badge = new QWidget(&window);
        // Hiding before the window is shown marks the badge as explicitly hidden, so showing its
        // parent does not reveal it.
        ChromeFade::hide(*badge);
        window.show();
        EXPECT_FALSE(badge->isVisible()) << "a hidden badge stays hidden when its window shows";

        ChromeFade::show(*badge);
        EXPECT_TRUE(badge->isVisible());
        EXPECT_EQ(fading(*badge), c.animates);
        settle(*badge);
        ChromeFade::hide(*badge);
        EXPECT_EQ(badge->isVisible(), c.animates) << "seen while it fades out";
        settle(*badge);
        EXPECT_FALSE(badge->isVisible());

        // Turned back halfway: the last wish wins.
        ChromeFade::show(*badge);
        // No events are processed between these calls, so each one meets the fade before it still
        // unfinished.
        ChromeFade::hide(*badge);
        settle(*badge);
        EXPECT_FALSE(badge->isVisible());
        ChromeFade::show(*badge);
        ChromeFade::hide(*badge);
        ChromeFade::show(*badge);
        settle(*badge);
        EXPECT_TRUE(badge->isVisible());

        // A window of its own (the popover) fades through its window opacity.
        QWidget popover(nullptr, Qt::Tool);
        popover.resize(100, 100);
        ChromeFade::show(popover);
        EXPECT_TRUE(popover.isVisible());
        EXPECT_EQ(popover.windowOpacity() < 1, c.animates);
        settle(popover);
    }
    qunsetenv("VISTROLA_REDUCE_MOTION");
}

} // namespace
