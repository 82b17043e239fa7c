#include "support/ProgramUnderTest.h"

#include <QDeadlineTimer>
#include <QThread>
#include <signal.h>

QString runXTool(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(10000);
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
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
    m_environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    m_process.setProcessEnvironment(m_environment);
    m_process.start(m_program, arguments);
    return m_process.waitForStarted(10000);
}

QString ProgramUnderTest::waitForWindow(const QString& objectName, int timeoutMs) {
    const QString pid = QString::number(m_process.processId());
    const QString role = QStringLiteral("WM_WINDOW_ROLE(STRING) = \"%1\"").arg(objectName);
    const QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired() && m_process.state() == QProcess::Running) {
        const QStringList windows = runXTool(QStringLiteral("xdotool"), {"search", "--all", "--onlyvisible",
                                                                         "--pid", pid, "--name", "."})
                                        .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        for (const QString& window : windows) {
            if (runXTool(QStringLiteral("xprop"), {"-id", window, "WM_WINDOW_ROLE"}) == role) {
                return window;
            }
        }
        QThread::msleep(100);
    }
    return {};
}

void ProgramUnderTest::pressKeys(const QString& window, const QString& keys) {
    runXTool(QStringLiteral("xdotool"), {"windowfocus", window});
    runXTool(QStringLiteral("xdotool"), {"key", keys});
}

void ProgramUnderTest::killHard() {
    ::kill(static_cast<pid_t>(m_process.processId()), SIGKILL);
    m_process.waitForFinished(10000);
}

std::optional<int> ProgramUnderTest::waitForExit(int timeoutMs) {
    if (!m_process.waitForFinished(timeoutMs) && m_process.state() != QProcess::NotRunning) {
        return std::nullopt;
    }
    return m_process.exitStatus() == QProcess::NormalExit ? std::optional<int>(m_process.exitCode())
                                                          : std::nullopt;
}
