#pragma once

#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <functional>
#include <gtest/gtest.h>

// Runs the built program as a user would, and collects what it wrote and how it ended.

struct ProcessResult {
    int status = -1;
    bool crashed = false;
    QByteArray out;
    QString err;

    QString outText() const { return QString::fromUtf8(out); }
    QImage picture() const { return QImage::fromData(out); }
};

// A shell script standing in for a program the command runs.
inline void writeScript(const QString& path, const char* script) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(script);
    file.close();
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// The environment of the tests' own process without a display, so the command line must choose
// its platform itself and needs none.
inline QProcessEnvironment commandEnvironment() {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    return environment;
}

struct VistrolaRun {
    QStringList arguments;
    QProcessEnvironment environment = commandEnvironment();
    QString workingDirectory; // empty: the tests' own
    std::function<void()> inChild;
    int timeoutMs = 60000;
};

// In the folder `workingDirectory`, as a user would run it there.
inline VistrolaRun runIn(const QString& workingDirectory, const QStringList& arguments,
                         const QProcessEnvironment& environment = commandEnvironment()) {
    VistrolaRun run;
    run.arguments = arguments;
    run.environment = environment;
    run.workingDirectory = workingDirectory;
    return run;
}

inline ProcessResult runVistrola(const VistrolaRun& run) {
    QProcess process;
    process.setProcessEnvironment(run.environment);
    if (!run.workingDirectory.isEmpty()) {
        process.setWorkingDirectory(run.workingDirectory);
    }
    if (run.inChild) {
        process.setChildProcessModifier(run.inChild);
    }
    process.start(QStringLiteral(VISTROLA_BINARY), run.arguments);
    EXPECT_TRUE(process.waitForFinished(run.timeoutMs)) << "vistrola did not finish";
    ProcessResult result;
    result.crashed = process.exitStatus() != QProcess::NormalExit;
    result.status = process.exitCode();
    result.out = process.readAllStandardOutput();
    result.err = QString::fromUtf8(process.readAllStandardError());
    return result;
}

inline ProcessResult runVistrola(const QStringList& arguments,
                                 const QProcessEnvironment& environment = commandEnvironment(),
                                 const std::function<void()>& inChild = {}) {
    VistrolaRun run;
    run.arguments = arguments;
    run.environment = environment;
    run.inChild = inChild;
    return runVistrola(run);
}
