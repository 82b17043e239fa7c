#include "App/DesktopApplication.h"

#include "Document/CanvasDocument.h"
#include "Editor/PictureIntake.h"
#include "Editor/Widgets/EditorWindow.h"

#include <QApplication>
#include <QFileInfo>

std::unique_ptr<EditorWindow> makeEditorWindow(CanvasDocument& document) {
    return std::make_unique<EditorWindow>(document);
}

int runDesktopApplication(int& argc, char** argv) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vistrola"));
    CanvasDocument document;
    const std::unique_ptr<EditorWindow> window = makeEditorWindow(document);
    // Pictures named on the command line go onto the canvas.
    QStringList files;
    for (const QString& argument : QApplication::arguments().mid(1)) {
        if (!argument.startsWith(QLatin1Char('-'))) {
            files.append(QFileInfo(argument).absoluteFilePath());
        }
    }
    window->pictureIntake().takeFiles(files);
    window->show();
    return QApplication::exec();
}
