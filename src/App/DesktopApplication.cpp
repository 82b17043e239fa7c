#include "App/DesktopApplication.h"

#include "App/RenderingServices.h"
#include "Document/CanvasDocument.h"
#include "Document/CanvasFile.h"
#include "Editor/DocumentFiles.h"
#include "Editor/PictureIntake.h"
#include "Editor/Widgets/DialogDocumentPrompts.h"
#include "Editor/Widgets/EditorWindow.h"
#include "Editor/Widgets/EditorWindowFiles.h"
#include "Settings/ShortcutStore.h"

#include <QApplication>
#include <QFileInfo>
#include <QTimer>

std::unique_ptr<EditorWindow> makeEditorWindow(CanvasDocument& document) {
    auto window = std::make_unique<EditorWindow>(document);
    // Tests that drive the program from outside find the window by its object name.
    nameWindow(*window, window->objectName());
    return window;
}

int runDesktopApplication(int& argc, char** argv) {
    // The live background widgets show the GPU renderer's textures only when the contexts share.
    QApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vistrola"));
    // The one document of the process: the window shows it, the file controller keeps it safe.
    CanvasDocument document;
    startRenderingServices(document);
    const std::unique_ptr<EditorWindow> window = makeEditorWindow(document);
    DialogDocumentPrompts prompts(window.get(), [&window](const QString& text) { window->showNotice(text); });
    DocumentFiles files(document, prompts);
    EditorWindowFiles windowFiles(*window, files, ShortcutStore::shared());
    // Files named on the command line: a canvas is opened, pictures go onto the canvas.
    QStringList paths;
    for (const QString& argument : QApplication::arguments().mid(1)) {
        if (!argument.startsWith(QLatin1Char('-'))) {
            paths.append(QFileInfo(argument).absoluteFilePath());
        }
    }
    files.setLaunchedToOpenFiles(!paths.isEmpty());
    const bool namesCanvas = std::any_of(paths.begin(), paths.end(), [](const QString& path) {
        return QFileInfo(path).suffix().toLower() == QLatin1String(CanvasFile::fileExtension);
    });
    if (namesCanvas) {
        files.open(paths);
    } else {
        window->pictureIntake().takeFiles(paths);
    }
    // A quit that did not pass through the window (the session ending) still keeps the work.
    QObject::connect(&application, &QCoreApplication::aboutToQuit, [&] {
        if (!windowFiles.hasSettledQuit() && files.isDirty() && files.hasContent()) {
            files.writeSessionNow();
        }
    });
    window->show();
    QTimer::singleShot(0, &files, [&files] { files.offerSessionRestore(); });
    return QApplication::exec();
}
