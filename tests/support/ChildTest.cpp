/*
 * Starts the running test program's own executable again with a filter for a single test and one
 * extra environment variable; runChildTest builds on startChildTest, which hands the running
 * process to its caller.
 */
#include "support/ChildTest.h"

#include <QCoreApplication>
#include <QProcessEnvironment>

std::unique_ptr<QProcess> startChildTest(const char* testName, const char* variable, const QString& value) {
    auto child = std::make_unique<QProcess>();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(variable), value);
    child->setProcessEnvironment(environment);
    child->setProcessChannelMode(QProcess::MergedChannels);
    child->start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("--gtest_filter=") + QString::fromLatin1(testName)});
    return child;
}

ChildTestResult runChildTest(const char* testName, const char* variable, const QString& value) {
    const std::unique_ptr<QProcess> child = startChildTest(testName, variable, value);
    ChildTestResult result;
    // Waits without a time limit. A child that could not start also gives false here, so its exit
    // status is not taken for success.
    const bool finished = child->waitForFinished(-1);
    result.output = child->readAll();
    result.endedWell = finished && child->exitStatus() == QProcess::NormalExit && child->exitCode() == 0;
    return result;
}
