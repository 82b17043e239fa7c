/*
 * Checks on a throwaway thread that a requested scheduler slice takes effect, passes to a thread
 * started afterwards and leaves the nice value alone.
 */
#include "Platform/ShortSchedulerSlices.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <thread>

using namespace std::chrono_literals;

TEST(ShortSchedulerSlices, TheThreadAndThoseItStartsRunInTheSliceAskedForWithTheirNiceValueKept) {
    std::optional<std::chrono::microseconds> mine;
    std::optional<std::chrono::microseconds> started;
    int niceAfter = 0;
    bool asked = false;
    // On a thread of its own, so that the test program's other threads keep their slice.
    std::thread([&] {
        // A nice value other than the usual 0 shows whether the request overwrites it.
        setpriority(PRIO_PROCESS, 0, 3);
        asked = askForShortSchedulerSlices(700us);
        mine = schedulerSlice();
        niceAfter = getpriority(PRIO_PROCESS, 0);
        std::thread([&] { started = schedulerSlice(); }).join();
    }).join();
    // Both threads are joined by now, so their results can be read without a lock.
    if (!asked) {
        GTEST_SKIP() << "this kernel takes no slice for fair-scheduled threads";
    }
    EXPECT_EQ(mine, 700us);
    EXPECT_EQ(started, 700us);
    EXPECT_EQ(niceAfter, 3);
}
