#include "Analysis/Text/TextReadingBudget.h"

#include <gtest/gtest.h>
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
