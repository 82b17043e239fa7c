#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <memory>

// This test program started again to run one test alone, with `variable` set to `value`: for the
// tests whose fault shows only as a process ends (a crash, a wait, work left running at exit).
// The child test skips itself unless the variable is set.
std::unique_ptr<QProcess> startChildTest(const char* testName, const char* variable,
                                         const QString& value = QStringLiteral("1"));

// The same, run to its end.
struct ChildTestResult {
    bool endedWell = false; // ended on its own with status 0
    QByteArray output;      // standard output and error together
};
ChildTestResult runChildTest(const char* testName, const char* variable,
                             const QString& value = QStringLiteral("1"));
