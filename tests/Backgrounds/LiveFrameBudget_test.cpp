#include "Backgrounds/LiveFrameBudget.h"

#include <gtest/gtest.h>
#include <limits>

TEST(LiveFrameBudget, QuickFramesShrinkToFitTheBudgetAndKeepTheirSizeForTheRun) {
    const QSize full(1280, 800);
    struct Row {
        double millisecondsAtFullSize;
        QSize quick;
    };
    const Row rows[] = {
        {0, full},               // nothing measured yet
        {6, full},               // fast enough
        {48, QSize(640, 400)},   // four times the budget: half of each side
        {4800, QSize(320, 200)}, // never below a quarter
    };
    for (const Row& row : rows) {
        LiveFrameBudget budget;
        if (row.millisecondsAtFullSize > 0)
            budget.frameRendered(full, row.millisecondsAtFullSize);
        EXPECT_EQ(budget.frameSize(full, true), row.quick) << row.millisecondsAtFullSize;
        EXPECT_EQ(budget.frameSize(full, false), full) << "a still look renders in full";
    }

    // Within a run the size holds whatever the frames cost; the next run measures again.
    LiveFrameBudget budget;
    budget.frameRendered(full, 48);
    EXPECT_EQ(budget.frameSize(full, true), QSize(640, 400));
    budget.frameRendered(QSize(640, 400), 0.5);
    EXPECT_EQ(budget.frameSize(full, true), QSize(640, 400));
    budget.frameSize(full, false);
    EXPECT_GT(budget.frameSize(full, true).width(), 640);
    // Nonsense timings are ignored.
    LiveFrameBudget untouched;
    untouched.frameRendered(full, std::numeric_limits<double>::quiet_NaN());
    untouched.frameRendered(QSize(0, 0), 10);
    EXPECT_EQ(untouched.frameSize(full, true), full);
}
