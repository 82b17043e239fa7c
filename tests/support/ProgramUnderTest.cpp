/*
 * Starts the program as a child process and drives it from outside with short-lived xdotool and
 * xprop runs, whose text output is all the test learns about its windows. Window ids travel as
 * strings: waitForWindow picks one out of visibleWindows by its role, and the key, drag and title
 * calls hand it back to the tools. A program must be started before its windows are asked for,
 * since they are searched by its process id.
 */
#include "support/ProgramUnderTest.h"

#include "support/WaitingAssertions.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QRegularExpression>
#include <QThread>
#include <gtest/gtest.h>
#include <signal.h>

// Reports no failure: a tool that does not start or end in time mostly shows up as empty output,
// which callers read as no window or no match.
QString runXTool(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(stateBoundMs);
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

QString runXToolAnswering(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    const QDeadlineTimer giveUp(60000);
    while (process.state() != QProcess::NotRunning && !giveUp.hasExpired()) {
        // Waits in 5 ms slices so that this process serves its own events in between. One long
        // wait would leave a tool that asks this process for something without its answer.
        process.waitForFinished(5);
        QCoreApplication::processEvents();
    }
    const std::string command = (program + QLatin1Char(' ') + arguments.join(QLatin1Char(' '))).toStdString();
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished();
        ADD_FAILURE() << command << " did not end";
        return {};
    }
    // ADD_FAILURE does not leave the function, so a tool that failed still has its output returned
    // below.
    if (process.error() == QProcess::FailedToStart || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        ADD_FAILURE() << command << " failed: " << process.errorString().toStdString()
                      << process.readAllStandardError().toStdString();
    }
    QCoreApplication::processEvents();
    return QString::fromUtf8(process.readAllStandardOutput());
}

ProgramUnderTest::~ProgramUnderTest() {
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished(10000);
    }
}

void ProgramUnderTest::setEnvironmentValue(const QString& name, const QString& value) {
    m_environment.insert(name, value);
}

bool ProgramUnderTest::start(const QStringList& arguments) {
    // Inserted last, so it wins over a QT_QPA_PLATFORM given through setEnvironmentValue: the X
    // tools can only find and drive X11 windows.
    m_environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    m_process.setProcessEnvironment(m_environment);
    m_process.start(m_program, arguments);
    return m_process.waitForStarted(stateBoundMs);
}

QString ProgramUnderTest::waitForWindow(const QString& objectName, int timeoutMs) {
    // The whole line xprop prints, compared exactly: for the object name "editor" it is
    // WM_WINDOW_ROLE(STRING) = "editor". The newline is already trimmed by runXTool.
    const QString role = QStringLiteral("WM_WINDOW_ROLE(STRING) = \"%1\"").arg(objectName);
    const QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired() && m_process.state() == QProcess::Running) {
        for (const QString& window : visibleWindows()) {
            if (runXTool(QStringLiteral("xprop"), {"-id", window, "WM_WINDOW_ROLE"}) == role) {
                return window;
            }
        }
        QThread::msleep(100);
    }
    return {};
}

QStringList ProgramUnderTest::visibleWindows() {
    // xdotool prints one id a line; skipping empty parts makes no output an empty list rather than
    // one empty id.
    return runXTool(QStringLiteral("xdotool"),
                    {"search", "--onlyvisible", "--pid", QString::number(m_process.processId())})
        .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

void ProgramUnderTest::pressKeys(const QString& window, const QString& keys) {
    runXTool(QStringLiteral("xdotool"), {"windowfocus", window});
    runXTool(QStringLiteral("xdotool"), {"key", keys});
}

bool ProgramUnderTest::answerDialog(const QString& dialog, const QString& keys) {
    pressKeys(dialog, keys);
    return becomesTrueWithin([&] { return !visibleWindows().contains(dialog); });
}

void ProgramUnderTest::drag(const QString& window, QPoint from, QPoint to) {
    runXTool(QStringLiteral("xdotool"), {"windowraise", window});
    runXTool(QStringLiteral("xdotool"), {"mousemove", "--window", window, QString::number(from.x()),
                                         QString::number(from.y()), "mousedown", "1"});
    constexpr int steps = 8;
    for (int step = 1; step <= steps; ++step) {
        // Each point is reckoned from the start, so rounding does not add up. From (10,10) to
        // (90,50), step 1 gives (20,15) and step 8 gives exactly (90,50).
        const QPoint at = from + (to - from) * step / steps;
        runXTool(QStringLiteral("xdotool"),
                 {"mousemove", "--window", window, QString::number(at.x()), QString::number(at.y())});
        QThread::msleep(20);
    }
    runXTool(QStringLiteral("xdotool"), {"mouseup", "1"});
}

QSize ProgramUnderTest::windowSize(const QString& window) const {
    const QRegularExpressionMatch size =
        QRegularExpression(QStringLiteral("Geometry: (\\d+)x(\\d+)"))
            .match(runXTool(QStringLiteral("xdotool"), {"getwindowgeometry", window}));
    // Text such as "Geometry: 800x600" gives 800 by 600; without a match the size is an invalid
    // QSize, not 0 by 0.
    return size.hasMatch() ? QSize(size.captured(1).toInt(), size.captured(2).toInt()) : QSize();
}

QString ProgramUnderTest::windowTitle(const QString& window) const {
    return runXTool(QStringLiteral("xdotool"), {"getwindowname", window});
}

void ProgramUnderTest::killHard() {
    ::kill(static_cast<pid_t>(m_process.processId()), SIGKILL);
    m_process.waitForFinished(stateBoundMs);
}

std::optional<int> ProgramUnderTest::waitForExit(int timeoutMs) {
    // waitForFinished is also false for a process that had already ended, so the state decides
    // whether it still runs. A program ended by a signal, as after killHard, gives no exit code
    // either.
    if (!m_process.waitForFinished(timeoutMs) && m_process.state() != QProcess::NotRunning) {
        return std::nullopt;
    }
    return m_process.exitStatus() == QProcess::NormalExit ? std::optional<int>(m_process.exitCode())
                                                          : std::nullopt;
}

std::optional<int> ProgramUnderTest::quitWithKeys(const QString& window) {
    // Each look is short; a quit that takes longer (saving on a busy machine) only gets another
    // key, which a program that is ending ignores.
    constexpr int lookMs = 3000;
    const QDeadlineTimer deadline(120000);
    // With looks of 3 s within 120 s, the keys are pressed about 40 times at most.
    while (m_process.state() != QProcess::NotRunning && !deadline.hasExpired()) {
        pressKeys(window, QStringLiteral("ctrl+q"));
        m_process.waitForFinished(lookMs);
    }
    if (m_process.state() != QProcess::NotRunning) {
        // What held the quit up: a window still open (a question asked on the way out) or what the
        // program said.
        for (const QString& shown : visibleWindows()) {
            ADD_FAILURE() << "still shown at the end: "
                          << runXTool(QStringLiteral("xprop"), {"-id", shown, "WM_WINDOW_ROLE", "WM_NAME"})
                                 .toStdString();
        }
        ADD_FAILURE() << "the program said: " << m_process.readAllStandardError().toStdString();
    }
    // A wait of 0 only reads the outcome: the loop above has done the waiting.
    return waitForExit(0);
}
