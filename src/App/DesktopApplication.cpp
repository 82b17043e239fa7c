#include "App/DesktopApplication.h"

#include "App/DeferredIconStyle.h"
#include "App/InspectorInstall.h"
#include "App/RenderingServices.h"
#include "Backgrounds/BackgroundLibrary.h"
#include "Document/Document/CanvasDocument.h"
#include "Document/File/CanvasFile.h"
#include "Editor/Commands/EditorCommands.h"
#include "Editor/Files/DocumentFiles.h"
#include "Editor/Files/EditorCapture.h"
#include "Editor/Files/PictureIntake.h"
#include "Editor/Widgets/DialogDocumentPrompts.h"
#include "Editor/Widgets/EditorWindow.h"
#include "Editor/Widgets/EditorWindowFiles.h"
#include "Settings/ShortcutStore.h"

#include <QApplication>
#include <QFileInfo>
#include <QThread>
#include <QThreadPool>
#include <QTimer>

std::unique_ptr<EditorWindow> makeEditorWindow(CanvasDocument& document) {
    auto window = std::make_unique<EditorWindow>(document);
    installInspector(*window);
    // Tests that drive the program from outside find the window by its object name.
    nameWindow(*window, window->objectName());
    return window;
}

void readBackgroundLibraryAside() {
    // Qt takes the first thread that asks for its thread data to be the main one: this one asks
    // before the reading thread can.
    QThread::currentThread();
    // On the shared pool, whose thread then reads the launch pictures with the memory it has.
    QThreadPool::globalInstance()->start([] { BackgroundLibrary::shared(); });
}

void prepareEditorApplication() {
    QApplication::setApplicationName(QStringLiteral("Vistrola"));
    DeferredIconStyle::install();
}

namespace {

// The three capture keys are system-wide and work from the start, whether or not the editor
// window has been shown; installed once per process.
void installCaptureKeys(EditorCapture& capture) {
    ShortcutStore::shared().installCaptureHandlers([&capture](ShortcutAction action) {
        if (const std::optional<ScreenshotRequest::Mode> mode = EditorCapture::modeOf(action)) {
            capture.capture(*mode);
        }
    });
    ShortcutStore::shared().registerGlobalShortcuts();
}

// The start screen's tiles and the window's capture commands capture onto the canvas, which comes
// to the front with the shot.
void connectCapture(EditorCapture& capture, EditorWindow& window) {
    for (const ShortcutAction action :
         {ShortcutAction::captureArea, ShortcutAction::captureWindow, ShortcutAction::captureScreen}) {
        const ScreenshotRequest::Mode mode = *EditorCapture::modeOf(action);
        window.commands().setHandler(action, [&capture, mode] { capture.capture(mode); });
    }
    QObject::connect(&capture, &EditorCapture::failed, &window, &EditorWindow::showNotice);
    QObject::connect(&capture, &EditorCapture::captured, &window, [&window] {
        window.show();
        window.raise();
        window.activateWindow();
    });
}

} // namespace

int runDesktopApplication(int& argc, char** argv) {
    readBackgroundLibraryAside();
    QApplication application(argc, argv);
    prepareEditorApplication();
    // The one document of the process: the window shows it, the file controller keeps it safe.
    CanvasDocument document;
    startRenderingServices(document);
    EditorCapture capture(document);
    installCaptureKeys(capture);
    // Files named on the command line: a canvas is opened, pictures go onto the canvas. Pictures
    // are read while the window is being made.
    QStringList paths;
    for (const QString& argument : QApplication::arguments().mid(1)) {
        if (!argument.startsWith(QLatin1Char('-'))) {
            paths.append(QFileInfo(argument).absoluteFilePath());
        }
    }
    const bool namesCanvas = std::any_of(paths.begin(), paths.end(), [](const QString& path) {
        return QFileInfo(path).suffix().toLower() == QLatin1String(CanvasFile::fileExtension);
    });
    PictureIntake launchPictures(document);
    if (!namesCanvas) {
        launchPictures.takeFiles(paths);
    }
    const std::unique_ptr<EditorWindow> window = makeEditorWindow(document);
    warmUpRenderingAfterFirstFrame(*window, launchPictures);
    QObject::connect(&launchPictures, &PictureIntake::refused, window.get(), &EditorWindow::showNotice);
    connectCapture(capture, *window);
    DialogDocumentPrompts prompts(window.get(), [&window](const QString& text) { window->showNotice(text); });
    DocumentFiles files(document, prompts);
    EditorWindowFiles windowFiles(*window, files);
    files.setLaunchedToOpenFiles(!paths.isEmpty());
    if (namesCanvas) {
        files.open(paths);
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
