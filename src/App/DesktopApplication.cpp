#include "App/DesktopApplication.h"

#include "Analysis/Text/TextRecognizer.h"
#include "App/CaptureRequests.h"
#include "App/DeferredIconStyle.h"
#include "App/ExportServices.h"
#include "App/FirstFrameWatch.h"
#include "App/InspectorInstall.h"
#include "App/OnboardingInstall.h"
#include "App/ProgramBus.h"
#include "App/QuickShareDelivery.h"
#include "App/RenderingServices.h"
#include "App/SettingsInstall.h"
#include "App/ShortcutWindowsInstall.h"
#include "App/SingleInstance.h"
#include "App/Tray/TrayController.h"
#include "App/Updates/UpdateCommands.h"
#include "Backgrounds/BackgroundLibrary.h"
#include "Backgrounds/PresetIndex.h"
#include "Capture/CaptureFlow.h"
#include "Capture/RecentCaptures.h"
#include "Capture/ToastHUD.h"
#include "Capture/Widgets/QuickSharePanel.h"
#include "Capture/Widgets/ToastPanel.h"
#include "Capture/Widgets/WidgetCaptureDesktop.h"
#include "Document/Document/CanvasDocument.h"
#include "Document/File/CanvasFile.h"
#include "Editor/Commands/EditorActions.h"
#include "Editor/Commands/EditorCommands.h"
#include "Editor/Files/DocumentFiles.h"
#include "Editor/Files/PictureIntake.h"
#include "Editor/Recognition/TextRecognitionCommands.h"
#include "Editor/Widgets/Window/DialogDocumentPrompts.h"
#include "Editor/Widgets/Window/EditorWindow.h"
#include "Editor/Widgets/Window/EditorWindowFiles.h"
#include "Editor/Widgets/Window/EditorWindowImageJobs.h"
#include "Editor/Widgets/Window/EditorWindowRecognition.h"
#include "Editor/Widgets/Workspace/WorkspaceView.h"
#include "Inspector/ToolStyleKeeper.h"
#include "Inspector/Widgets/StyleBar.h"
#include "Platform/ApplicationId.h"
#include "Platform/Preferences.h"
#include "Platform/SessionEndSignals.h"
#include "Platform/UpdateChecker.h"
#include "Settings/ShortcutStore.h"
#include "Version.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QSystemTrayIcon>
#include <QThread>
#include <QThreadPool>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <cstdlib>

std::unique_ptr<EditorWindow> makeEditorWindow(CanvasDocument& document) {
    auto window = std::make_unique<EditorWindow>(document);
    installInspector(*window);
    installShortcutWindows(*window);
    installOnboarding(*window);
    window->workspace().setStyleBar(
        new StyleBar(document, &window->editorActions(), &ShortcutStore::shared()));
    // Tests that drive the program from outside find the window by its object name.
    nameWindow(*window, window->objectName());
    return window;
}

void readBackgroundLibraryAside() {
    // Qt takes the first thread that asks for its thread data to be the main one: this one asks
    // before the reading thread can.
    QThread::currentThread();
    // On the shared pool, whose thread then reads the launch pictures with the memory it has. The
    // index of presets first: the new document asks it for the default background.
    QThreadPool::globalInstance()->start([] {
        PresetIndex::shared();
        BackgroundLibrary::shared();
    });
}

void prepareEditorApplication() {
    QApplication::setApplicationName(QStringLiteral("Vistrola"));
    QApplication::setApplicationVersion(QStringLiteral(VISTROLA_VERSION));
    QApplication::setDesktopFileName(QLatin1String(applicationId));
    DeferredIconStyle::install();
}

namespace {

constexpr int longestLaunchPictureWaitMs = 3000;

// The three capture keys are system-wide and work from the start, whether or not the editor
// window has been shown; installed once per process. Each captures onto a new canvas.
void installCaptureKeys(CaptureFlow& flow) {
    ShortcutStore::shared().installCaptureHandlers([&flow](ShortcutAction action) {
        if (const std::optional<CaptureKind> kind = captureKindOf(action)) {
            flow.capture(*kind, CaptureOrigin::newProject);
        }
    });
    ShortcutStore::shared().registerGlobalShortcuts();
}

// The capture commands (keys, the top Capture items) start a new canvas; "Add to This Canvas" and
// the toolbar's and the start screen's captures add to the open one.
void connectCapture(CaptureFlow& flow, EditorWindow& window) {
    const std::pair<ShortcutAction, const char*> commands[] = {
        {ShortcutAction::captureArea, "capture.addArea"},
        {ShortcutAction::captureWindow, "capture.addWindow"},
        {ShortcutAction::captureScreen, "capture.addScreen"}};
    for (const auto& [action, addID] : commands) {
        const CaptureKind kind = *captureKindOf(action);
        window.commands().setHandler(action,
                                     [&flow, kind] { flow.capture(kind, CaptureOrigin::newProject); });
        window.editorActions().setHandler(QLatin1String(addID),
                                          [&flow, kind] { flow.capture(kind, CaptureOrigin::canvas); });
    }
}

// How long the end of the program waits for readings of text and the engine made ready ahead to
// stop. They were told to stop as the event loop ended, and a cancelled reading in the engine stops
// within a line; one still finding its lines, or an engine still being made, is not waited for.
constexpr std::chrono::milliseconds readingStopLimit{100};

// The editor's work and settings are saved by now. Readings of text and the engine made ready ahead
// stop before the application object goes, which they may still use. One still under way after the
// limit (lines still being found in a huge picture, an engine still loading its language data, a
// canvas being drawn for it) is not waited for: a quit ends within a second whatever is read. The
// process ends without the application object's exit routines, which would join that reading's
// threads, nor the destructors of the objects that live until exit, which it may use.
void endNowIfAReadingRuns(int status) {
    if (TextRecognitionCommands::stopAllReadings(readingStopLimit)) {
        return;
    }
    Preferences::shared().sync();
    std::fflush(nullptr);
    std::_Exit(status);
}

// The editor from the application object made to its event loop's end; every object it made is gone
// when it returns.
int runEditor(QApplication& application) {
    prepareEditorApplication();
    // A capture kind mistyped in a key binding would otherwise start the editor without a word.
    if (const QString error = CaptureRequests::requestError(QApplication::arguments()); !error.isEmpty()) {
        std::fprintf(stderr, "vistrola: %s\n", qPrintable(error));
        return 2;
    }
    // One program per session: a program already running takes this start's files, its capture
    // (`--capture=<kind>`, the command a person binds where programs get no system-wide keys) or a
    // bare raise; otherwise this one starts and does it.
    const LaunchRequest launch = LaunchRequest::fromArguments(QApplication::arguments(), QDir::currentPath());
    ProgramBusService programBus;
    if (const std::optional<int> status = handOverToRunningProgram(programBus, launch)) {
        return *status;
    }
    const std::optional<CaptureKind> requestedCapture = launch.capture;
    // The one document of the process: the window shows it, the file controller keeps it safe.
    CanvasDocument document;
    // Each tool starts with the style it was last used with, also in an earlier run.
    ToolStyleKeeper toolStyles(document, Preferences::shared());
    startRenderingServices(document);
    // The capture flow's windows: the toast, the picker, the countdown and the permission card.
    ToastPanel toastPanel(ToastHUD::shared());
    ToastHUD::shared().setSurface(&toastPanel);
    WidgetCaptureDesktop captureDesktop;
    CaptureFlow& captureFlow = CaptureFlow::shared();
    captureFlow.setDocument(&document);
    captureFlow.setDesktop(&captureDesktop);
    installCaptureKeys(captureFlow);
    // Files named on the command line: a canvas is opened, pictures go onto the canvas. Pictures
    // are read while the window is being made.
    const QStringList& paths = launch.paths;
    const bool namesCanvas = std::any_of(paths.begin(), paths.end(), [](const QString& path) {
        return QFileInfo(path).suffix().toLower() == QLatin1String(CanvasFile::fileExtension);
    });
    PictureIntake launchPictures(document);
    if (!namesCanvas) {
        launchPictures.takeFiles(paths);
    }
    const std::unique_ptr<EditorWindow> window = makeEditorWindow(document);
    holdGpuRendersUntilFirstFrame(*window, launchPictures);
    // Reading the icon's picture file loads every image plugin first: after the first frame.
    afterFirstFrame(*window, launchPictures, [] {
        QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/app.vistrola.Vistrola.png")));
    });
    QObject::connect(&launchPictures, &PictureIntake::refused, window.get(), &EditorWindow::showNotice);
    connectCapture(captureFlow, *window);
    installSettingsWindow(*window);
    captureDesktop.setOpenEditorWindow([&window] { window->show(); });
    DialogDocumentPrompts prompts(window.get(), [&window](const QString& text) { window->showNotice(text); });
    prompts.setQuit([&window] { window->editorActions().run(QStringLiteral("file.quit")); });
    DocumentFiles files(document, prompts);
    captureFlow.setFreshCanvas([&files] { return files.startFreshCanvasForCapture(); });
    QObject::connect(&captureFlow, &CaptureFlow::capturePlacedAlone, &files,
                     &DocumentFiles::noteCanvasHoldsOnlyACapture);
    EditorWindowFiles windowFiles(*window, files);
    const EditorWindowRecognition recognition(*window, prompts, recognizeText, startTextRecognitionAhead);
    const EditorWindowImageJobs imageJobs(*window, prompts);
    ExportServices exports(document, *window);
    const QuickShareDelivery quickShare(captureFlow, QuickSharePanel::shared(), ToastHUD::shared());
    files.setLaunchedToOpenFiles(!paths.isEmpty());
    // A session left by an ended run is read while the window is made, so the question comes with it.
    if (paths.isEmpty()) {
        files.readNextSessionAhead();
    }
    serveLaterStarts(programBus, document, files, captureFlow, *window);
    if (namesCanvas) {
        files.openAfterReading(paths);
    }
    // A quit that did not pass through the window (the session ending) still keeps the work.
    QObject::connect(&application, &QCoreApplication::aboutToQuit, [&] {
        if (!windowFiles.hasSettledQuit() && files.isDirty() && files.hasContent()) {
            files.writeSessionNow();
        }
    });
    // Quitting never waits for a reading of text: every reading stops as the program ends.
    QObject::connect(&application, &QCoreApplication::aboutToQuit,
                     [] { TextRecognitionCommands::stopAllReadings(std::chrono::milliseconds(0)); });
    // Stopped by the session or by systemd, the event loop ends without closing any window (a
    // window's close may only hide it), and the quit above writes the autosave still pending.
    SessionEndSignals sessionEnd;
    QObject::connect(&sessionEnd, &SessionEndSignals::requested, &application,
                     [] { QCoreApplication::exit(0); });
    TrayController tray({document, files, windowFiles, captureFlow, captureDesktop, *window,
                         Preferences::shared(), RecentCaptures::shared(), ShortcutStore::shared(),
                         &QSystemTrayIcon::isSystemTrayAvailable});
    installUpdateCommands(*window, UpdateChecker::shared(), Preferences::shared());
    whenLaunchPicturesRead(launchPictures, longestLaunchPictureWaitMs, [&tray, &files, &paths] {
        tray.launch(!paths.isEmpty(), [&files] { files.offerSessionRestoreAfterReading(); });
    });
    if (requestedCapture) {
        QTimer::singleShot(0, &captureFlow, [&captureFlow, kind = *requestedCapture] {
            captureFlow.capture(kind, CaptureOrigin::newProject);
        });
    }
    const int status = QApplication::exec();
    programBus.setRequests({});
    // The shared flow and toast outlive this function's windows and file controller.
    captureFlow.setDesktop(nullptr);
    captureFlow.setFreshCanvas({});
    ToastHUD::shared().setSurface(nullptr);
    return status;
}

} // namespace

int runDesktopApplication(int& argc, char** argv) {
    readBackgroundLibraryAside();
    QApplication application(argc, argv);
    const int status = runEditor(application);
    endNowIfAReadingRuns(status);
    return status;
}
