/*
 * Switches VISTROLA_REDUCE_MOTION on and then off within one process and compares the haptic
 * counters and animations each time. A value remembered from the first pass would fail the second.
 */
#include "Platform/MotionCues.h"

#include <gtest/gtest.h>

namespace {

// Asking for less motion drops the hover and fit animations and silences both cues; the setting is read
// at every call.
TEST(MotionCues, ReducedMotionDropsAnimationAndCues) {
    for (const bool reduced : {true, false}) {
        qputenv("VISTROLA_REDUCE_MOTION", reduced ? "1" : "0");
        // The counters keep running between the passes, so each pass measures from where they
        // stand now.
        const int levels = MotionCues::levelChangeHapticCount();
        const int alignments = MotionCues::alignmentHapticCount();
        MotionCues::levelChangeHaptic();
        MotionCues::alignmentHaptic();
        EXPECT_EQ(MotionCues::levelChangeHapticCount(), levels + (reduced ? 0 : 1));
        EXPECT_EQ(MotionCues::alignmentHapticCount(), alignments + (reduced ? 0 : 1));
        const std::optional<MotionCues::Animation> hover = MotionCues::hoverAnimation();
        EXPECT_EQ(hover.has_value(), !reduced);
        const std::optional<MotionCues::Animation> fit = MotionCues::fitAnimation();
        EXPECT_EQ(fit.has_value(), !reduced);
        if (fit) {
            EXPECT_EQ(fit->milliseconds, 180);
            EXPECT_EQ(fit->curve.type(), QEasingCurve::OutCubic);
        }
        // Settling is animated in both cases; reduced motion only replaces OutBack, which
        // overshoots its end, with OutCubic, which does not.
        EXPECT_EQ(MotionCues::settleAnimation().curve.type(),
                  reduced ? QEasingCurve::OutCubic : QEasingCurve::OutBack);
        if (hover) {
            EXPECT_EQ(hover->milliseconds, 140);
            EXPECT_EQ(hover->curve.type(), QEasingCurve::OutCubic);
        }
    }
    // The environment belongs to the whole process, so later tests would otherwise see the last
    // value set here.
    qunsetenv("VISTROLA_REDUCE_MOTION");
}

} // namespace
