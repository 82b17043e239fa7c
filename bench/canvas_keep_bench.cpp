// Copies of one photo-like 1600 x 1000 screenshot (about 2.7 MB of PNG) handed to the editor on
// screen by D-Bus Open, as a second start hands them over (the bus itself left out), 100 or 300 of
// them: what the canvas takes before its file is full, and for each of placing them with their
// autosave, Save As, another autosave after an edit, and the write a quit or SIGTERM makes right
// after an edit, the time it took ("*_ms") and the longest time the window left a ping unanswered
// ("*_unanswered_ms", pings every 2 ms from another thread), with the GUI thread's CPU time
// ("*_gui_cpu_ms"), the longest CPU time it spent on one event ("*_longest_event_cpu_ms") and the
// machine's load ("load_1min").
// The screenshot is `convert -size 1600x1000 -seed 7 plasma:fractal -depth 8`, or the file named by
// VISTROLA_KEEP_SHOT. Needs a display (an Xvfb will do). canvas_keep_probe.sh reads the same from
// outside the real program.
#include "App/DesktopApplication.h"
#include "App/ProgramBus.h"
#include "App/ProgramServices.h"
#include "App/RenderingServices.h"
#include "App/SingleInstance.h"
#include "Capture/CaptureFlow.h"
#include "Document/Document/CanvasDocument.h"
#include "Editor/Files/DocumentFiles.h"
#include "Editor/Files/PictureIntake.h"
#include "Editor/Files/ScriptedDocumentPrompts.h"
#include "Editor/Widgets/Canvas/CanvasView.h"
#include "Editor/Widgets/Window/EditorWindow.h"
#include "Editor/Widgets/Workspace/WorkspaceView.h"
#include "EventCpuApplication.h"
#include "GuiPings.h"
#include "ProcessStatus.h"
#include "ShownEditor.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <benchmark/benchmark.h>
#include <functional>
#include <memory>

namespace {

QString& shotPath() {
    static QString path;
    return path;
}

// The machine's load over the last minute, as /proc/loadavg gives it: figures taken beside other
// work say so.
double loadAverage() {
    QFile file(QStringLiteral("/proc/loadavg"));
    if (!file.open(QIODevice::ReadOnly)) {
        return -1;
    }
    return file.readAll().split(' ').value(0).toDouble();
}

// Runs the event loop as the program's does until `done`, looking every 20 ms.
void runUntil(const std::function<bool()>& done) {
    QEventLoop loop;
    QTimer look;
    look.setInterval(20);
    QElapsedTimer limit;
    limit.start();
    QObject::connect(&look, &QTimer::timeout, &loop, [&] {
        if (limit.elapsed() > 900000 || done()) {
            loop.quit();
        }
    });
    look.start();
    loop.exec();
}

// Times `run` with the pings' longest wait and the GUI thread's CPU time under `name`.
void measure(benchmark::State& state, GuiPings& pings, const std::string& name,
             const std::function<void()>& run) {
    auto& application = static_cast<EventCpuApplication&>(*QCoreApplication::instance());
    application.reset();
    pings.reset();
    const double cpuStart = threadCpuMilliseconds();
    QElapsedTimer clock;
    clock.start();
    run();
    state.counters[name + "_ms"] = double(clock.elapsed());
    state.counters[name + "_unanswered_ms"] = pings.longestMilliseconds();
    state.counters[name + "_gui_cpu_ms"] = threadCpuMilliseconds() - cpuStart;
    state.counters[name + "_longest_event_cpu_ms"] = application.longestEventCpuMilliseconds();
}

void BM_KeepManyCopies(benchmark::State& state) {
    const int copies = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir saved;
        CanvasDocument document;
        startRenderingServices(document);
        ScriptedDocumentPrompts prompts;
        DocumentFiles files(document, prompts);
        const std::unique_ptr<EditorWindow> shown = shownAt1600x1000(makeEditorWindow(document), state);
        if (!shown) {
            return;
        }
        EditorWindow& window = *shown;
        CanvasView& canvas = window.workspace().canvasView();
        ProgramBusService bus;
        CaptureFlow flow;
        serveLaterStarts(bus, document, files, flow, window);
        const auto* laterStartPictures = files.findChild<PictureIntake*>();
        QStringList addresses;
        for (int copy = 0; copy < copies; ++copy) {
            addresses.append(QUrl::fromLocalFile(shotPath()).toString());
        }
        state.ResumeTiming();
        GuiPings pings;
        measure(state, pings, "place_and_autosave", [&] {
            QTimer::singleShot(0, &window,
                               [&] { bus.open(addresses, {}, [](const std::optional<QString>&) {}); });
            runUntil([&] {
                return laterStartPictures->pending() == 0 && !files.isAddingPictures() &&
                       !files.isAutosavePending() && !canvas.showsCatchUpFrame() &&
                       document.elements().size() > 0;
            });
        });
        state.counters["elements"] = double(document.elements().size());
        const QString file = saved.filePath(QStringLiteral("copies.vistrola"));
        prompts.saveLocationAnswers.push_back(file);
        measure(state, pings, "save_as", [&] { files.save(); });
        state.counters["file_mib"] = double(QFileInfo(file).size()) / (1024 * 1024);
        measure(state, pings, "autosave_after_edit", [&] {
            document.select(document.elements().first().id, false);
            document.nudgeSelection(1, 0);
            runUntil([&] { return files.isAutosavePending(); });
            runUntil([&] { return !files.isAutosavePending(); });
        });
        // A quit (Ctrl+Q, SIGTERM) right after an edit, before its autosave.
        measure(state, pings, "quit_write_after_edit", [&] {
            document.nudgeSelection(1, 0);
            files.writeSessionNow();
        });
        state.counters["rss_mib"] = residentMiB();
        state.counters["load_1min"] = loadAverage();
    }
}

} // namespace

BENCHMARK(BM_KeepManyCopies)
    ->ArgNames({"copies"})
    ->Arg(100)
    ->Arg(300)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    installServices(RenderingDevice::gpu);
    EventCpuApplication application(argc, argv);
    QTemporaryDir home;
    prepareEditorIn(home);
    shotPath() = qEnvironmentVariable("VISTROLA_KEEP_SHOT");
    if (shotPath().isEmpty()) {
        shotPath() = home.filePath(QStringLiteral("shot.png"));
        if (QProcess::execute(QStringLiteral("convert"), {"-size", "1600x1000", "-seed", "7",
                                                          "plasma:fractal", "-depth", "8", shotPath()}) !=
            0) {
            return 1;
        }
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
