// A large selection in the editor on screen, as a person meets it after pasting a few thousand
// annotations. Nudge: one press of the arrow key on the canvas with everything selected, 5000 or
// 20 000 elements, or 20 rectangles of 5000 ("selected"), left and right in turn or always right
// ("onward", so that no press brings the elements back where they were drawn before); the GUI
// thread's CPU time from the press until the frame showing the move is painted ("key_cpu_ms"), and
// until everything the press set off has run: the repaint, the exact frame that follows a catch-up
// frame, and the autosave 1.5 s later with its write ("total_cpu_ms"); the wall time until the
// moved selection shows ("shown_ms"). Paste: Ctrl+V of 20 000 copied elements onto an empty canvas,
// from the press until they are all on the canvas, painted, and autosaved; the longest time the
// window went without handling its events ("longest_unanswered_ms") and the GUI thread's CPU time.
// Pasted nudge: what bench/nudge_outside.sh measures from outside the real program, inside: 5000
// rectangles pasted through the clipboard onto a 1920×1080 screenshot, all selected, nudged left
// and right in turn. `--rectangles-payload COUNT FILE` writes the clipboard's bytes of such a copy
// for that script. Needs a display (an Xvfb will do).
#include "App/DesktopApplication.h"
#include "App/ProgramServices.h"
#include "App/RenderingServices.h"
#include "Document/Document/CanvasDocument.h"
#include "Document/File/ElementsPayload.h"
#include "Editor/Files/DocumentFiles.h"
#include "Editor/Files/ScriptedDocumentPrompts.h"
#include "Editor/Widgets/Canvas/CanvasView.h"
#include "Editor/Widgets/Window/EditorWindow.h"
#include "Editor/Widgets/Workspace/WorkspaceView.h"
#include "PastedCanvas.h"
#include "Platform/Clipboard.h"
#include "ProcessStatus.h"
#include "RestingEvents.h"
#include "ShownEditor.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QPainter>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>

namespace {

// The editor on screen with the canvas taking the keys.
std::unique_ptr<EditorWindow> focusedEditor(CanvasDocument& document, benchmark::State& state) {
    std::unique_ptr<EditorWindow> window = shownEditor(document, state);
    if (window) {
        window->activateWindow();
        window->workspace().canvasView().setFocus();
    }
    return window;
}

// Handles events until `done` holds; the longest single turn of the event loop meanwhile, in ms.
template <typename Done> double runUntil(const Done& done, int limitMs = 600000) {
    double longest = 0;
    QElapsedTimer limit;
    limit.start();
    while (!done() && limit.elapsed() < limitMs) {
        QElapsedTimer turn;
        turn.start();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        longest = std::max(longest, turn.nsecsElapsed() / 1e6);
    }
    return longest;
}

// Handles events until `done` holds, sleeping while none come: the GUI thread's CPU time then
// counts the editor's work, not the benchmark's own waiting.
void waitUntil(const std::function<bool()>& done) {
    constexpr int limitMs = 600000;
    constexpr int tickMs = 10;
    runEventsFor(limitMs, done, tickMs);
}

// What a press has set off is over: no autosave waits or writes, and the canvas shows its exact
// picture (a catch-up frame is followed by an exact one once the canvas rests).
bool settled(DocumentFiles& files, CanvasView& canvas) {
    return !files.isAutosavePending() && !canvas.showsCatchUpFrame();
}

void press(QWidget& target, int key) {
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(&target, &down);
    QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier);
    QCoreApplication::sendEvent(&target, &up);
}

void BM_EditorNudge(benchmark::State& state) {
    CanvasDocument document;
    startRenderingServices(document);
    ScriptedDocumentPrompts prompts;
    DocumentFiles files(document, prompts);
    document.setElements(pastedCanvas(int(state.range(0))));
    if (const qsizetype selected = state.range(1)) {
        // A few rectangles about the canvas, as a person picks out some to move.
        QSet<QUuid> ids;
        for (qsizetype i = 1; i <= selected; ++i) {
            ids.insert(document.elements()[i * 4 + 1].id);
        }
        document.setSelectedIDs(ids);
    } else {
        document.selectAll();
    }
    document.requestFit();
    const std::unique_ptr<EditorWindow> window = focusedEditor(document, state);
    if (!window) {
        return;
    }
    CanvasView& canvas = window->workspace().canvasView();
    // Back and forth, or onward: each press then lands the elements somewhere new.
    const bool onward = state.range(2) != 0;
    int frames = 0;
    QObject::connect(&canvas, &CanvasView::framePainted, [&] { ++frames; });
    // The first nudge anchors the annotations to the screenshot; the benchmark measures the later ones.
    press(canvas, Qt::Key_Right);
    waitUntil([&] { return settled(files, canvas); });
    double keyCpu = 0;
    double totalCpu = 0;
    double shown = 0;
    int step = 0;
    for (auto _ : state) {
        const int before = frames;
        const double cpuStart = threadCpuMilliseconds();
        QElapsedTimer clock;
        clock.start();
        press(canvas, ++step % 2 && !onward ? Qt::Key_Left : Qt::Key_Right);
        waitUntil([&] { return frames > before; });
        shown += clock.nsecsElapsed() / 1e6;
        keyCpu += threadCpuMilliseconds() - cpuStart;
        waitUntil([&] { return settled(files, canvas); });
        totalCpu += threadCpuMilliseconds() - cpuStart;
    }
    const double n = double(state.iterations());
    state.counters["key_cpu_ms"] = keyCpu / n;
    state.counters["total_cpu_ms"] = totalCpu / n;
    state.counters["shown_ms"] = shown / n;
    state.counters["elements"] = double(document.elements().size());
}

// The screenshot bench/private_display.sh paints: a title bar, a dark sidebar and a large panel.
QImage paintedScreenshot() {
    QImage picture(1920, 1080, QImage::Format_RGB32);
    picture.fill(QColor(0xf6, 0xf6, 0xf8));
    QPainter painter(&picture);
    painter.fillRect(0, 0, 1920, 56, QColor(0xe2, 0xe4, 0xe8));
    painter.fillRect(0, 56, 320, 1024, QColor(0x26, 0x2a, 0x36));
    painter.fillRect(600, 200, 901, 601, QColor(0x3c, 0x8a, 0xd8));
    return picture;
}

void BM_EditorNudgePasted(benchmark::State& state) {
    CanvasDocument document;
    startRenderingServices(document);
    ScriptedDocumentPrompts prompts;
    DocumentFiles files(document, prompts);
    document.addImage(paintedScreenshot());
    const std::unique_ptr<EditorWindow> window = focusedEditor(document, state);
    if (!window) {
        return;
    }
    CanvasView& canvas = window->workspace().canvasView();
    const qsizetype wanted = document.elements().size() + state.range(0);
    ClipboardContent copied;
    copied.elements = elementsPayload(pastedRectangles(int(state.range(0))));
    Clipboard::shared().write(copied);
    waitUntil([&] { return settled(files, canvas); });
    QTimer::singleShot(0, window.get(), [&] { window->paste(); });
    waitUntil([&] { return document.elements().size() >= wanted && settled(files, canvas); });
    int frames = 0;
    QObject::connect(&canvas, &CanvasView::framePainted, [&] { ++frames; });
    press(canvas, Qt::Key_Right);
    waitUntil([&] { return settled(files, canvas); });
    double keyCpu = 0;
    double totalCpu = 0;
    int step = 0;
    for (auto _ : state) {
        const int before = frames;
        const double cpuStart = threadCpuMilliseconds();
        press(canvas, ++step % 2 ? Qt::Key_Left : Qt::Key_Right);
        waitUntil([&] { return frames > before; });
        keyCpu += threadCpuMilliseconds() - cpuStart;
        waitUntil([&] { return settled(files, canvas); });
        totalCpu += threadCpuMilliseconds() - cpuStart;
    }
    const double n = double(state.iterations());
    state.counters["key_cpu_ms"] = keyCpu / n;
    state.counters["total_cpu_ms"] = totalCpu / n;
    state.counters["selected"] = double(document.selectedIDs().size());
}

void BM_EditorPaste(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        CanvasDocument document;
        startRenderingServices(document);
        ScriptedDocumentPrompts prompts;
        DocumentFiles files(document, prompts);
        document.setElements(pastedCanvas(int(state.range(0))));
        document.selectAll();
        document.copySelection();
        document.newCanvas();
        const std::unique_ptr<EditorWindow> window = focusedEditor(document, state);
        if (!window) {
            return;
        }
        CanvasView& canvas = window->workspace().canvasView();
        runUntil([&] { return settled(files, canvas); });
        const qsizetype wanted = state.range(0);
        state.ResumeTiming();
        const double cpuStart = threadCpuMilliseconds();
        QElapsedTimer clock;
        clock.start();
        double longest = 0;
        // Run from the event loop, as the Paste command of a person's Ctrl+V: its own turn counts.
        QTimer::singleShot(0, window.get(), [&] {
            QElapsedTimer turn;
            turn.start();
            window->paste();
            longest = std::max(longest, turn.nsecsElapsed() / 1e6);
        });
        longest = std::max(longest, runUntil([&] {
                               return document.elements().size() >= wanted && settled(files, canvas);
                           }));
        state.counters["longest_unanswered_ms"] = longest;
        state.counters["gui_cpu_ms"] = threadCpuMilliseconds() - cpuStart;
        state.counters["until_settled_ms"] = clock.nsecsElapsed() / 1e6;
        state.counters["elements"] = double(document.elements().size());
    }
}

} // namespace

BENCHMARK(BM_EditorNudge)
    ->ArgNames({"elements", "selected", "onward"})
    ->Args({5000, 0, 0})
    ->Args({20000, 0, 0})
    ->Args({5000, 20, 0})
    ->Args({5000, 0, 1})
    ->Iterations(6)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EditorNudgePasted)
    ->ArgName("rectangles")
    ->Arg(5000)
    ->Iterations(8)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EditorPaste)->Arg(20000)->Iterations(1)->Unit(benchmark::kMillisecond);

// Writes the clipboard's bytes of `count` copied rectangles to `path`.
int writeRectanglesPayload(int count, const char* path) {
    QFile file(QString::fromLocal8Bit(path));
    const QByteArray bytes = elementsPayload(pastedRectangles(count));
    return !bytes.isEmpty() && file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() ? 0 : 1;
}

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "--rectangles-payload") == 0) {
        return writeRectanglesPayload(std::atoi(argv[2]), argv[3]);
    }
    // As the program's entry prepares the editor.
    installServices(RenderingDevice::gpu);
    QApplication application(argc, argv);
    QTemporaryDir home;
    prepareEditorIn(home);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
