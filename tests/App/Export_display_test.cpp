#include "Platform/Preferences.h"
#include "support/ProgramUnderTest.h"
#include "support/TestApplication.h"
#include "support/WaitingAssertions.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Files are written whole under their name, so one that is there with bytes in it is done.
bool waitForFile(const QString& path) {
    return becomesTrueWithin([&] { return QFileInfo(path).size() > 0; });
}

QByteArray head(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.read(8) : QByteArray();
}

// The program started on a picture, with the export folder, base name and format set as a user
// would in the settings, driven by its keys.
TEST(ExportFromTheEditor, QuickExportWritesAtOnceAndExportWritesThroughThePanel) {
    QTemporaryDir folder(testScratchFolder() + QStringLiteral("/export-XXXXXX"));
    QImage picture(480, 300, QImage::Format_RGB32);
    picture.fill(QColor(30, 120, 200));
    const QString shot = folder.filePath(QStringLiteral("shot.png"));
    ASSERT_TRUE(picture.save(shot));
    const QString exports = folder.filePath(QStringLiteral("exports"));
    ASSERT_TRUE(QDir().mkpath(exports));
    Preferences& preferences = Preferences::shared();
    preferences.clear();
    preferences.setValue(QStringLiteral("vistrola.export.folder"), QStringLiteral("custom"));
    preferences.setValue(QStringLiteral("vistrola.export.customFolder"), exports);
    preferences.setValue(QStringLiteral("vistrola.export.baseName"), QStringLiteral("Shot"));
    preferences.setValue(QStringLiteral("vistrola.export.timestamp"), false);
    preferences.setValue(QStringLiteral("vistrola.export.format"), QStringLiteral("jpeg"));
    preferences.sync();

    ProgramUnderTest program;
    ASSERT_TRUE(program.start({shot}));
    const QString editor = program.waitForWindow(QStringLiteral("vistrola.editor"));
    ASSERT_FALSE(editor.isEmpty());

    program.pressKeys(editor, QStringLiteral("ctrl+alt+s"));
    const QString quick = QDir(exports).filePath(QStringLiteral("Shot.jpg"));
    ASSERT_TRUE(waitForFile(quick)) << "Quick Export wrote nothing";
    EXPECT_TRUE(head(quick).startsWith("\xFF\xD8")) << "not a JPEG";
    program.pressKeys(editor, QStringLiteral("ctrl+alt+s"));
    ASSERT_TRUE(waitForFile(QDir(exports).filePath(QStringLiteral("Shot 2.jpg"))));

    program.pressKeys(editor, QStringLiteral("ctrl+shift+e"));
    const QString panel = program.waitForWindow(QStringLiteral("vistrola.exportPanel"));
    ASSERT_FALSE(panel.isEmpty()) << "no export panel";
    // The name field has the keyboard: replace the suggested name with a PDF one.
    const QString chosen = folder.filePath(QStringLiteral("chosen.pdf"));
    runXTool(QStringLiteral("xdotool"), {"windowfocus", "--sync", panel});
    runXTool(QStringLiteral("xdotool"), {"key", "ctrl+a"});
    runXTool(QStringLiteral("xdotool"), {"type", "--delay", "5", chosen});
    runXTool(QStringLiteral("xdotool"), {"key", "Return"});
    ASSERT_TRUE(waitForFile(chosen)) << "the panel wrote nothing";
    EXPECT_TRUE(head(chosen).startsWith("%PDF"));
    preferences.clear();
}

} // namespace
