#include <QDeadlineTimer>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>

namespace {

// Asks xdotool, which talks to the test's own X server.
QString xdotool(const QStringList& arguments) {
    QProcess process;
    process.start(QStringLiteral("xdotool"), arguments);
    process.waitForFinished(10000);
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

TEST(EditorWindow, OpensOnTheDisplayWithoutArguments) {
    QProcess vistrola;
    vistrola.start(QStringLiteral(VISTROLA_BINARY), {});
    ASSERT_TRUE(vistrola.waitForStarted(10000));
    QString window;
    const QDeadlineTimer giveUp(60000);
    while (window.isEmpty() && !giveUp.hasExpired()) {
        QThread::msleep(100);
        window =
            xdotool({"search", "--onlyvisible", "--name", "^Vistrola$"}).section(QLatin1Char('\n'), 0, 0);
    }
    ASSERT_FALSE(window.isEmpty()) << "no visible window titled Vistrola";
    const QString geometry = xdotool({"getwindowgeometry", "--shell", window});
    const auto value = [&](const char* key) {
        for (const QString& line : geometry.split(QLatin1Char('\n'))) {
            if (line.startsWith(QLatin1String(key) + QLatin1Char('='))) {
                return line.section(QLatin1Char('='), 1).toInt();
            }
        }
        return -1;
    };
    EXPECT_GE(value("WIDTH"), 1120);
    EXPECT_GE(value("HEIGHT"), 720);
    vistrola.kill();
    vistrola.waitForFinished(10000);
}

} // namespace
