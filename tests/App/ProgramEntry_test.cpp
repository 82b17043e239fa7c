/*
 * Checks the start of the program from outside and the editor window from inside. The built binary
 * is run as a separate process with several argument lists and has to stay alive without writing
 * to standard output; makeEditorWindow has to give the expected title, object name and minimum
 * size.
 */
#include "App/DesktopApplication.h"
#include "Document/Document/CanvasDocument.h"
#include "Editor/Widgets/Window/EditorWindow.h"

#include <QMainWindow>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

TEST(ProgramEntry, StartsTheDesktopApplicationWhenNoCommandIsNamed) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // No words, an empty word, an unknown option and a file name all start the application, which
    // keeps running and prints nothing.
    for (const QStringList& arguments : {QStringList{}, QStringList{""}, QStringList{"--foo"},
                                         QStringList{"shot.png"}, QStringList{"Version"}}) {
        SCOPED_TRACE(arguments.join(' ').toStdString());
        QProcess process;
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral(VISTROLA_BINARY), arguments);
        ASSERT_TRUE(process.waitForStarted(10000));
        // False is the good result: the process was still running after 1500 ms. Each argument
        // list therefore costs at least that long.
        EXPECT_FALSE(process.waitForFinished(1500)) << "the application ended on its own";
        process.kill();
        // kill does not wait for the end, so the process is given time to go before its output is
        // read.
        process.waitForFinished(10000);
        EXPECT_EQ(process.readAllStandardOutput(), QByteArray());
    }
}

TEST(ProgramEntry, TheEditorWindowIsTitledAndKeepsItsMinimumSize) {
    CanvasDocument document;
    const std::unique_ptr<EditorWindow> window = makeEditorWindow(document);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Vistrola"));
    EXPECT_EQ(window->objectName(), QStringLiteral("vistrola.editor"));
    EXPECT_EQ(window->minimumSize(), QSize(1120, 720));
    // Both sides are below the minimum, so Qt raises the size to 1120 by 720.
    window->resize(400, 300);
    EXPECT_EQ(window->size(), QSize(1120, 720));
}

} // namespace
