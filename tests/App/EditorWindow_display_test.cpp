/*
 * Starts the built program without arguments, finds its window by title through xdotool, and
 * checks the size reported for it.
 */
#include "support/ProgramUnderTest.h"
#include "support/WaitingAssertions.h"

#include <QProcess>
#include <gtest/gtest.h>

namespace {

// Asks xdotool, which talks to the test's own X server.
QString xdotool(const QStringList& arguments) {
    return runXTool(QStringLiteral("xdotool"), arguments);
}

TEST(EditorWindow, OpensOnTheDisplayWithoutArguments) {
    QProcess vistrola;
    vistrola.start(QStringLiteral(VISTROLA_BINARY), {});
    ASSERT_TRUE(vistrola.waitForStarted(10000));
    QString window;
    becomesTrueWithin([&] {
        // The name is a pattern, so the anchors keep out longer titles; of several matching ids,
        // one per line, the first is kept.
        window =
            xdotool({"search", "--onlyvisible", "--name", "^Vistrola$"}).section(QLatin1Char('\n'), 0, 0);
        return !window.isEmpty();
    });
    ASSERT_FALSE(window.isEmpty()) << "no visible window titled Vistrola";
    const QString geometry = xdotool({"getwindowgeometry", "--shell", window});
    // From a line WIDTH=1120 this gives 1120; a missing key gives -1, which fails the checks
    // below.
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
    // Reaps the killed process before the QProcess goes out of scope.
    vistrola.waitForFinished(10000);
}

} // namespace
