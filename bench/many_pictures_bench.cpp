// A thousand pictures handed to the editor on screen at once: the longest time the window then left
// a ping unanswered ("longest_unanswered_ms", pings every 2 ms from another thread), from the
// hand-over until every picture is on the canvas, painted exactly and autosaved, and the GUI thread's
// CPU time meanwhile, and the longest CPU time the GUI thread spent on one event ("longest_event_cpu_ms":
// what a quiet machine would show as the longest stretch unanswered). The pictures come as
// addresses to the program's bus object, as a D-Bus Open call and a second start hand them over
// (the bus itself left out), or as File > Open's panel gives them; the window is the one the
// program's entry makes, once as it opens and once with its layer list showing (a row a picture).
// Needs a display (an Xvfb will do).
#include "App/DesktopApplication.h"
#include "App/ProgramBus.h"
#include "App/ProgramServices.h"
#include "App/RenderingServices.h"
#include "App/SingleInstance.h"
#include "Capture/CaptureFlow.h"
#include "Document/Document/CanvasDocument.h"
#include "Document/File/PictureCodec.h"
#include "Editor/Files/DocumentFiles.h"
#include "Editor/Files/PictureIntake.h"
#include "Editor/Files/ScriptedDocumentPrompts.h"
#include "Editor/Widgets/Canvas/CanvasView.h"
#include "Editor/Widgets/Window/EditorWindow.h"
#include "Editor/Widgets/Workspace/WorkspaceView.h"
#include "EventCpuApplication.h"
#include "GuiPings.h"
#include "Inspector/InspectorTab.h"
#include "Inspector/Widgets/InspectorView.h"
#include "ProcessStatus.h"
#include "ShownEditor.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <QWindow>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

constexpr int pictureCount = 1000;

// Something like a small screenshot, a little different each time.
QByteArray screenshotPng(int index) {
    QImage image(320, 200, QImage::Format_RGB32);
    image.fill(QColor(246, 246, 248));
    QPainter painter(&image);
    painter.fillRect(0, 0, 320, 22, QColor(226, 228, 232));
    painter.fillRect(20 + index % 200, 60, 80, 90, QColor::fromHsv(index * 7 % 360, 120, 230));
    painter.end();
    return encodePng(image);
}

QStringList& picturePaths() {
    static QStringList paths;
    return paths;
}

QStringList& pictureAddresses() {
    static QStringList addresses;
    return addresses;
}

void BM_ManyPicturesAtOnce(benchmark::State& state) {
    const bool fileOpen = state.range(0) == 1;
    const bool layersShown = state.range(1) == 1;
    state.SetLabel(std::string(fileOpen ? "File > Open" : "D-Bus Open, a second start") +
                   (layersShown ? ", the layers listed" : ""));
    for (auto _ : state) {
        state.PauseTiming();
        CanvasDocument document;
        startRenderingServices(document);
        ScriptedDocumentPrompts prompts;
        DocumentFiles files(document, prompts);
        // With the inspector, the style bar and the rest the program's entry puts into the window.
        const std::unique_ptr<EditorWindow> shown = shownAt1600x1000(makeEditorWindow(document), state);
        if (!shown) {
            return;
        }
        EditorWindow& window = *shown;
        CanvasView& canvas = window.workspace().canvasView();
        if (layersShown) {
            window.findChild<InspectorView*>()->setTab(InspectorTab::layers);
        }
        // What the running program serves to later starts, as its entry sets it up.
        ProgramBusService bus;
        CaptureFlow flow;
        serveLaterStarts(bus, document, files, flow, window);
        const auto* laterStartPictures = files.findChild<PictureIntake*>();
        state.ResumeTiming();
        GuiPings pings;
        auto& application = static_cast<EventCpuApplication&>(*QCoreApplication::instance());
        application.reset();
        const double cpuStart = threadCpuMilliseconds();
        // Handed over from the event loop, as a D-Bus call or the panel's answer arrives.
        QTimer::singleShot(0, &window, [&] {
            if (fileOpen) {
                files.open(picturePaths());
            } else {
                bus.open(pictureAddresses(), {}, [](const std::optional<QString>&) {});
            }
        });
        // The event loop runs as the program's does, and a look every 20 ms ends it once every picture
        // is placed, painted exactly and autosaved.
        QEventLoop loop;
        QTimer look;
        look.setInterval(20);
        QElapsedTimer limit;
        limit.start();
        QObject::connect(&look, &QTimer::timeout, &loop, [&] {
            if (limit.elapsed() > 600000 ||
                (document.elements().size() == pictureCount && !files.isAutosavePending() &&
                 !canvas.showsCatchUpFrame() && !files.isAddingPictures() &&
                 laterStartPictures->pending() == 0)) {
                loop.quit();
            }
        });
        look.start();
        loop.exec();
        const double longest = pings.longestMilliseconds();
        state.counters["longest_unanswered_ms"] = longest;
        state.counters["longest_event_cpu_ms"] = application.longestEventCpuMilliseconds();
        state.counters["gui_cpu_ms"] = threadCpuMilliseconds() - cpuStart;
        state.counters["elements"] = double(document.elements().size());
    }
}

} // namespace

BENCHMARK(BM_ManyPicturesAtOnce)
    ->ArgNames({"file_open", "layers_shown"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    // As the program's entry prepares the editor.
    installServices(RenderingDevice::gpu);
    EventCpuApplication application(argc, argv);
    QTemporaryDir home;
    prepareEditorIn(home);
    for (int i = 0; i < pictureCount; ++i) {
        const QString path = home.filePath(QStringLiteral("shot-%1.png").arg(i));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(screenshotPng(i)) <= 0) {
            return 1;
        }
        picturePaths().append(path);
        pictureAddresses().append(QUrl::fromLocalFile(path).toString());
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
