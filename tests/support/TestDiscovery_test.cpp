#include "support/TestApplication.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <gtest/gtest.h>

// ctest lists every test program when it runs; listing the window tests must not need an X server,
// so it works (and stays quick) where Xvfb cannot be found at all.
TEST(TestDiscovery, ListsDisplayTestsWithoutStartingAnXServer) {
    const QString emptyFolder = testScratchFolder() + QStringLiteral("/no-programs");
    ASSERT_TRUE(QDir().mkpath(emptyFolder));
    QProcess lister;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("PATH"), emptyFolder);
    lister.setProcessEnvironment(environment);
    lister.start(QCoreApplication::applicationDirPath() + QStringLiteral("/support_display_tests"),
                 {QStringLiteral("--gtest_list_tests")});
    ASSERT_TRUE(lister.waitForFinished(60000));
    EXPECT_EQ(lister.exitCode(), 0) << lister.readAllStandardError().toStdString();
    EXPECT_TRUE(lister.readAllStandardOutput().contains("RunOnTheirOwnXServer"));
}
