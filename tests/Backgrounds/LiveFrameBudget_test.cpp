#include "Backgrounds/LiveFrameBudget.h"

#include <gtest/gtest.h>
#include <limits>

TEST(LiveFrameBudget, QuickFramesShrinkToFitTheBudgetAndKeepTheirSizeForTheRun) {
    const QSize full(1280, 800);
    struct Row {
        double millisecondsAtFullSize;
        double showMilliseconds;
        QSize quick;
    };
    const Row rows[] = {
        {0, 0, full},               // nothing measured yet
        {6, 0, full},               // fast enough
        {48, 0, QSize(640, 400)},   // four times the budget: half of each side
        {48, 3, QSize(640, 400)},   // showing within what the budget always leaves it
        {48, 10, QSize(453, 283)},  // showing takes 10 of the 16 ms: 6 ms to render
        {4800, 0, QSize(320, 200)}, // never below a quarter
        {48, 100, QSize(370, 231)}, // rendering always gets 4 ms
    };
    for (const Row& row : rows) {
        LiveFrameBudget budget;
        if (row.millisecondsAtFullSize > 0)
            budget.frameRendered(full, row.millisecondsAtFullSize, row.showMilliseconds);
        EXPECT_EQ(budget.frameSize(full, true), row.quick)
            << row.millisecondsAtFullSize << " " << row.showMilliseconds;
        EXPECT_EQ(budget.frameSize(full, false), full) << "a still look renders in full";
    }

    // Within a run the size holds while frames cost about what it was chosen for; the next run
    // measures again.
    LiveFrameBudget budget;
    budget.frameRendered(full, 48);
    EXPECT_EQ(budget.frameSize(full, true), QSize(640, 400));
    budget.frameRendered(QSize(640, 400), 10);
    EXPECT_EQ(budget.frameSize(full, true), QSize(640, 400));
    budget.frameSize(full, false);
    EXPECT_GT(budget.frameSize(full, true).width(), 640);
    // Nonsense timings are ignored.
    LiveFrameBudget untouched;
    untouched.frameRendered(full, std::numeric_limits<double>::quiet_NaN());
    untouched.frameRendered(QSize(0, 0), 10);
    EXPECT_EQ(untouched.frameSize(full, true), full);
}

// A run that began before any frame was measured (the first drag renders its first frame at full
// size) or whose frames cost far more or less than planned takes a new size; small changes do not.
TEST(LiveFrameBudget, ARunChoosesAgainWhenItsSizeIsClearlyWrong) {
    const QSize full(1280, 800);
    LiveFrameBudget budget;
    EXPECT_EQ(budget.frameSize(full, true), full);
    budget.frameRendered(full, 48);
    EXPECT_EQ(budget.frameSize(full, true), QSize(640, 400));
    // A frame that compiled its shaders: far smaller at once.
    budget.frameRendered(QSize(640, 400), 400);
    EXPECT_LT(budget.frameSize(full, true).width(), 480);
    // Quick frames again: it grows back within a few frames.
    for (int frame = 0; frame < 8; ++frame) {
        const QSize size = budget.frameSize(full, true);
        budget.frameRendered(size, 48.0 * size.width() * size.height() / (1280.0 * 800.0));
    }
    EXPECT_GE(budget.frameSize(full, true).width(), 540);
}

// A frame's cost goes with the passes it runs: a drag of the last effect runs two passes a frame
// and renders in full where a drag of the first one runs six and must shrink; a frame that renders
// the surface again, once, does not change what the next frames are expected to run.
TEST(LiveFrameBudget, FramesAreSizedForThePassesADragRuns) {
    const QSize full(1280, 800);
    LiveFrameBudget lastEffect;
    lastEffect.frameRendered(full, 30, 0, 6, true); // the surface and every effect: 5 ms a pass
    lastEffect.frameRendered(full, 10, 0, 2);
    EXPECT_EQ(lastEffect.frameSize(full, true), full);

    LiveFrameBudget firstEffect;
    firstEffect.frameRendered(full, 30, 0, 6);
    firstEffect.frameRendered(QSize(640, 400), 9, 0, 7, true); // a new size: the surface again
    // Six passes of 5 ms in 12 ms: 0.63 of each side (seven would give 0.58).
    EXPECT_EQ(firstEffect.frameSize(full, true), QSize(804, 502));
}
