#include "Analysis/Text/TextReadingBudget.h"

#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <vector>

using namespace std::chrono_literals;

// The reading is given up once the lines read so far say that the whole would pass the limit, not
// only once it has: a picture of thousands of marks is refused as soon as its pace is known.
TEST(TextReadingBudget, GivesUpOnceThePaceSoFarWouldPassTheLimit) {
    const QRect mark(0, 0, 8, 8);     // weighs as one call and one height
    const QRect wide(0, 0, 1600, 16); // one call and a hundred heights
    struct Case {
        const char* what;
        std::vector<QRect> lines;
        std::chrono::nanoseconds eachTakes;
        // Lines accounted before the budget says no; none when it never does.
        std::optional<size_t> refusedAt;
    };
    const Case cases[] = {
        {"a screenful of lines well within", std::vector<QRect>(100, wide), 15ms, std::nullopt},
        {"ten thousand marks", std::vector<QRect>(10000, mark), 5ms, 50},
        {"one line longer than the limit", {wide}, 2100ms, 1},
        {"lines that end exactly at the limit", std::vector<QRect>(200, mark), 10ms, std::nullopt},
    };
    for (const Case& c : cases) {
        TextReadingBudget budget(c.lines, 2000ms, 250ms);
        std::optional<size_t> refusedAt;
        for (size_t i = 0; i < c.lines.size() && !refusedAt; ++i) {
            if (!budget.account(i, c.eachTakes)) {
                refusedAt = i + 1;
            }
        }
        EXPECT_EQ(refusedAt, c.refusedAt) << c.what;
        EXPECT_EQ(budget.isExceeded(), c.refusedAt.has_value()) << c.what;
    }
}

// Wide lines cost the engine more than marks: the slow pace of a few wide lines read first does not
// condemn the many quick marks that follow.
TEST(TextReadingBudget, WeighsLinesByTheirLength) {
    std::vector<QRect> lines(10, QRect(0, 0, 1600, 16));
    lines.resize(1010, QRect(0, 0, 8, 8));
    TextReadingBudget budget(lines, 2000ms, 250ms);
    bool within = true;
    for (size_t i = 0; i < lines.size(); ++i) {
        within = budget.account(i, i < 10 ? 30ms : 1400us) && within;
    }
    EXPECT_TRUE(within) << "1.7 s in all";
}

// Lines that can tell whether they read as text decide which limit holds: a reading whose first
// lines read as marks is given up within the smaller limit once enough of them are read, however
// many lines follow, and one whose lines read as text keeps the larger limit.
TEST(TextReadingBudget, LinesOfMarksHaveTheSmallerLimit) {
    const QRect line(0, 0, 400, 16);
    struct Case {
        const char* what;
        size_t lines;
        // Every `textEvery`th line reads as text; 0: none does.
        size_t textEvery;
        std::chrono::nanoseconds eachTakes;
        std::optional<size_t> refusedAt;
    };
    const Case cases[] = {
        {"three thousand lines of dots", 3000, 0, 5ms, TextReadingBudget::linesToJudge},
        {"a page whose every line is text", 3000, 1, 5ms, std::nullopt},
        {"a page with one line of text in three", 3000, 3, 5ms, std::nullopt},
        {"a page with one line of text in ten", 3000, 10, 5ms, TextReadingBudget::linesToJudge},
        {"a few lines of marks, read in full", 20, 0, 5ms, std::nullopt},
        {"slow lines of marks, refused once judged", 12, 0, 400ms, TextReadingBudget::linesToJudge},
        {"slow lines of text", 12, 1, 400ms, std::nullopt},
    };
    for (const Case& c : cases) {
        TextReadingBudget budget(std::vector<QRect>(c.lines, line), 30s, 2s, 1200ms);
        std::optional<size_t> refusedAt;
        for (size_t i = 0; i < c.lines && !refusedAt; ++i) {
            const bool text = c.textEvery != 0 && i % c.textEvery == 0;
            if (!budget.account(i, c.eachTakes, text)) {
                refusedAt = i + 1;
            }
        }
        EXPECT_EQ(refusedAt, c.refusedAt) << c.what;
    }
}

// The finding before the lines counts, and a line still being read is stopped, and the reading
// given up, once it would take the reading past its limit.
TEST(TextReadingBudget, CountsTheFindingAndTheLineUnderWay) {
    const auto judged = [](int textLines) {
        auto budget = std::make_unique<TextReadingBudget>(std::vector<QRect>(12, QRect(0, 0, 400, 16)), 30s,
                                                          2s, 1200ms);
        budget->spendBeforeLines(700ms);
        for (int i = 0; i < TextReadingBudget::linesToJudge; ++i) {
            EXPECT_TRUE(budget->account(size_t(i), 10ms, i < textLines));
        }
        return budget;
    };
    EXPECT_FALSE(judged(0)->wouldPass(300ms)) << "within the smaller limit";
    const auto marks = judged(0);
    EXPECT_TRUE(marks->wouldPass(600ms)) << "a line of marks past the smaller limit";
    EXPECT_TRUE(marks->isExceeded());
    EXPECT_FALSE(judged(3)->wouldPass(600ms)) << "once text shows, the larger limit holds";
}

// Finding the lines is paid once: a slow finding followed by lines read at a modest pace is no
// reason to give the reading up, however few lines are read when the pace is first judged.
TEST(TextReadingBudget, TheFindingIsNotTakenForTheLinesPace) {
    TextReadingBudget budget(std::vector<QRect>(100, QRect(0, 0, 1600, 16)), 30s, 2s, 1200ms);
    budget.spendBeforeLines(3s);
    bool within = true;
    for (size_t i = 0; i < 100; ++i) {
        within = budget.account(i, 50ms, true) && within;
    }
    EXPECT_TRUE(within) << "8 s in all";
}
