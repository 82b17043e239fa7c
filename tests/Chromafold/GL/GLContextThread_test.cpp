#include "Chromafold/GL/GLContextThread.h"
#include "support/ChildTest.h"

#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>

namespace {

constexpr const char* endingChildVariable = "VISTROLA_GL_ENDING_CHILD";

void sayWhetherAContextIsMade(const char* when) {
    const std::shared_ptr<GLContextThread> thread = GLContextThread::start([] { return true; });
    std::printf("%s: %s\n", when, thread ? "a context was made" : "no context");
    std::fflush(stdout);
}

} // namespace

// Run by the test below in a process of its own, whose GUI application ends before the process.
TEST(GLContextThreadEnding, Child) {
    if (qEnvironmentVariableIsEmpty(endingChildVariable)) {
        GTEST_SKIP() << "run by NoContextIsMadeOnceTheApplicationHasEnded";
    }
    sayWhetherAContextIsMade("with the application");
    std::atexit([] { sayWhetherAContextIsMade("after the application"); });
}

// A render task still running as the program ends must not set up a driver while the process's
// libraries are torn down: no EGL context in place of the window system's then.
TEST(GLContextThread, NoContextIsMadeOnceTheApplicationHasEnded) {
    const ChildTestResult child = runChildTest("GLContextThreadEnding.Child", endingChildVariable);
    EXPECT_TRUE(child.endedWell) << child.output.constData();
    EXPECT_TRUE(child.output.contains("with the application: a context was made"))
        << child.output.constData();
    EXPECT_TRUE(child.output.contains("after the application: no context")) << child.output.constData();
}
