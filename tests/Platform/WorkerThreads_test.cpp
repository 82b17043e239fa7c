#include "Platform/WorkerThreads.h"
#include "support/ChildTest.h"

#include <QCoreApplication>
#include <QThreadPool>
#include <chrono>
#include <cstdio>
#include <gtest/gtest.h>
#include <thread>

namespace {

constexpr const char* endingChildVariable = "VISTROLA_WORKER_ENDING_CHILD";

} // namespace

// Run by the test below in a process of its own: a task still running as the test program ends.
TEST(WorkerThreadsEnding, Child) {
    if (qEnvironmentVariableIsEmpty(endingChildVariable)) {
        GTEST_SKIP() << "run by TheApplicationsEndWaitsForATaskStillRunning";
    }
    workerThreads().start([] {
        // Long enough that the process would be gone by now if nobody waited for the task.
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        std::printf("task ended %s\n", QCoreApplication::instance() != nullptr ? "with the application"
                                                                               : "after the application");
        std::fflush(stdout);
    });
}

// A task left running would go on while the process's libraries are torn down (an OpenGL driver
// set up in the middle of that crashed the editor's tests at their end).
TEST(WorkerThreads, TheApplicationsEndWaitsForATaskStillRunning) {
    const ChildTestResult child = runChildTest("WorkerThreadsEnding.Child", endingChildVariable);
    EXPECT_TRUE(child.endedWell) << child.output.constData();
    EXPECT_TRUE(child.output.contains("task ended with the application")) << child.output.constData();
}
