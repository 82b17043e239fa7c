#include "support/ProgramUnderTest.h"
#include "support/WaitingAssertions.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

QString recentCapturesFolder() {
    return QString::fromLocal8Bit(qgetenv("XDG_DATA_HOME")) + QStringLiteral("/Vistrola/Recent Captures");
}

QStringList keptCaptures() {
    return QDir(recentCapturesFolder())
        .entryList({QStringLiteral("*.png")}, QDir::Files)
        .filter(QRegularExpression(QStringLiteral("^\\d{8}-\\d{6}-\\d{3}\\.png$")));
}

// The system-wide screen capture key, pressed as a person would, takes the X server's screen with
// the real maim and puts it on the canvas, which comes back to the front.
TEST(CaptureKey, TakesTheScreenWithMaimOntoTheCanvas) {
    QDir(recentCapturesFolder()).removeRecursively();
    ProgramUnderTest vistrola;
    ASSERT_TRUE(vistrola.start());
    const QString editor = vistrola.waitForWindow(QStringLiteral("vistrola.editor"));
    ASSERT_FALSE(editor.isEmpty());
    runXTool(QStringLiteral("xdotool"), {"key", "ctrl+alt+shift+3"});
    ASSERT_EVENTUALLY(keptCaptures().size() == 1);
    const QString size = runXTool(QStringLiteral("xdotool"), {"getdisplaygeometry"});
    const QImage shot(QDir(recentCapturesFolder()).filePath(keptCaptures().first()));
    EXPECT_EQ(QStringLiteral("%1 %2").arg(shot.width()).arg(shot.height()), size)
        << "an opaque screen keeps its whole size when trimmed";
    // The editor is back, with the shot on its canvas: the canvas is kept for recovery.
    EXPECT_FALSE(vistrola.waitForWindow(QStringLiteral("vistrola.editor")).isEmpty());
    const QString recovery = QString::fromLocal8Bit(qgetenv("XDG_DATA_HOME")) +
                             QStringLiteral("/Vistrola/Recovered Session.vistrola");
    ASSERT_EVENTUALLY(QFile::exists(recovery));
}

} // namespace
