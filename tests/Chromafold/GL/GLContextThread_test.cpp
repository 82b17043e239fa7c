#include "Chromafold/GL/GLContextThread.h"

#include <QCoreApplication>
#include <QProcess>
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
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(endingChildVariable), QStringLiteral("1"));
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=GLContextThreadEnding.Child")});
    ASSERT_TRUE(child.waitForFinished(-1));
    const QByteArray output = child.readAll();
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << output.constData();
    EXPECT_EQ(child.exitCode(), 0) << output.constData();
    EXPECT_TRUE(output.contains("with the application: a context was made")) << output.constData();
    EXPECT_TRUE(output.contains("after the application: no context")) << output.constData();
}
