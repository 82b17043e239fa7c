/*
 * Checks the slider arithmetic and texts on specs built by hand, with no document or widget.
 */
#include "Inspector/SliderRowModel.h"

#include <gtest/gtest.h>
#include <limits>

namespace {

TEST(SliderRowModel, ValueTextsRoundHalvesAwayFromZeroAndWriteTheUnitWithoutASpace) {
    const SliderRowSpec padding{QStringLiteral("Padding"), 0, 200, QStringLiteral("px"), 1};
    // The last number multiplies the value before it is shown, so 0.35 reads as 35.
    const SliderRowSpec arc{QStringLiteral("Arc"), -1, 1, QString(), 100};
    const SliderRowSpec plain{QStringLiteral("Plain"), -10, 10, QString(), 1};
    EXPECT_EQ(padding.valueText(56), QStringLiteral("56px"));
    // 12.5 lies beyond this slider's upper bound of 10 and still reads as 13: the text rounds but
    // doesn't clamp.
    EXPECT_EQ(plain.valueText(12.5), QStringLiteral("13"));
    EXPECT_EQ(plain.valueText(-0.5), QStringLiteral("-1"));
    EXPECT_EQ(arc.valueText(0.35), QStringLiteral("35"));
    EXPECT_EQ(arc.valueText(-1), QStringLiteral("-100"));
    // A value that is not a number shows as a dash and keeps its unit.
    EXPECT_EQ(padding.valueText(std::numeric_limits<double>::quiet_NaN()), QStringLiteral("\u2014px"));
}

TEST(SliderRowModel, AssistiveStepsAreATwentiethOfTheRangeHeldToTheBounds) {
    const SliderRowSpec padding{QStringLiteral("Padding"), 0, 200, QStringLiteral("px"), 1};
    // A twentieth of 200 is 10, so 195 would step to 205 and is held at 200, and 5 would step to
    // -5 and is held at 0.
    EXPECT_EQ(padding.adjusted(195, +1), 200);
    EXPECT_EQ(padding.adjusted(5, -1), 0);
    EXPECT_EQ(padding.adjusted(100, +1), 110);
    EXPECT_EQ(padding.adjusted(100, 0), 100);
}

TEST(SliderRowModel, IdentifiersAndUndoNamesComeFromTheTitle) {
    const SliderRowSpec head{QStringLiteral("Head angle"), 10, 75, QStringLiteral("\u00b0"), 1};
    // The identifier lowercases the title and keeps its space, so renaming a row also changes its
    // identifier.
    EXPECT_EQ(head.identifier(), QStringLiteral("inspector.slider.head angle"));
    EXPECT_EQ(head.undoName(), QStringLiteral("Change Head angle"));
}

} // namespace
