/*
 * Checks the estimate of how many processors other processes leave free. Idle ticks are read per
 * processor from the text of the system's statistics, two samples are compared over the time
 * between them, and the processor time this process used itself is counted as available to it. The
 * first two tests feed fixed numbers; the last one samples the real machine, so it can check
 * bounds only.
 */
#include "Platform/IdleProcessors.h"

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

TEST(IdleProcessors, ReadsTheIdleAndWaitingTicksOfTheAllowedProcessorsOnly) {
    const QByteArray stat = "cpu  900 0 90 9000 60 0 0 0 0 0\n"
                            "cpu0 100 0 10 1000 5 0 0 0 0 0\n"
                            "cpu2 100 0 10 2000 7 0 0 0 0 0\n"
                            "cpu10 100 0 10 3000 9 0 0 0 0 0\n"
                            "intr 123 4 5\n"
                            "ctxt 999\n";
    // Idle and waiting ticks are added: 2000 + 7 for processor 2 and 3000 + 9 for processor 10.
    // Processor 1 below is unknown although the line of cpu10 begins with the same letters.
    EXPECT_EQ(idleTicksOf(stat, {2, 10}), (std::vector<std::int64_t>{2007, 3009}));
    // A processor the system does not list is unknown, not idle.
    EXPECT_EQ(idleTicksOf(stat, {0, 1}), (std::vector<std::int64_t>{1005, -1}));
}

TEST(IdleProcessors, CountsWhatOtherProcessesLeftOver) {
    const auto at = std::chrono::steady_clock::time_point{} + 1h;
    struct Case {
        const char* what;
        std::vector<std::int64_t> idleBefore, idleAfter;
        std::chrono::nanoseconds ownUsed;
        int left;
    };
    // 100 ticks a second over 0.1 s: a wholly idle processor gains 10 ticks.
    const std::vector<Case> cases{
        {"all four idle", {0, 0, 0, 0}, {10, 10, 10, 10}, 0ns, 4},
        {"all four busy with others", {0, 0, 0, 0}, {0, 0, 0, 0}, 0ns, 0},
        {"two busy with others", {0, 0, 0, 0}, {10, 0, 10, 0}, 0ns, 2},
        {"our own threads on three, one idle", {0, 0, 0, 0}, {10, 0, 0, 0}, 300ms, 4},
        {"others on two, ours on one", {0, 0, 0, 0}, {10, 0, 0, 0}, 100ms, 2},
        {"ticks rounded up past a whole processor", {0, 0}, {12, 12}, 0ns, 2},
        {"half-used processors", {0, 0, 0, 0}, {5, 5, 5, 5}, 0ns, 2},
        {"a processor the system did not list", {0, -1}, {10, -1}, 0ns, 0},
    };
    // For "others on two, ours on one", 10 idle ticks make one processor and 100 ms of our own
    // time over 100 ms make another, so 2 are left. Rounded ticks cannot exceed the processors
    // there are: 24 ticks on two still give 2. One unknown processor makes the whole answer 0,
    // even with the other idle.
    for (const Case& c : cases) {
        const ProcessorSample before{c.idleBefore, 1s, at};
        const ProcessorSample after{c.idleAfter, 1s + c.ownUsed, at + 100ms};
        EXPECT_EQ(processorsLeftToUs(before, after, 100), c.left) << c.what;
    }
}

TEST(IdleProcessors, SamplesEveryProcessorThisProcessMayRunOn) {
    const ProcessorSample sample = sampleProcessors();
    ASSERT_FALSE(sample.idleTicks.empty());
    for (const std::int64_t ticks : sample.idleTicks) {
        EXPECT_GE(ticks, 0);
    }
    const int left = processorsLeftToUsOver(30ms);
    EXPECT_GE(left, 0);
    // No more can be left than were sampled, whatever else the machine is doing during the 30 ms.
    EXPECT_LE(left, int(sample.idleTicks.size()));
}

} // namespace
