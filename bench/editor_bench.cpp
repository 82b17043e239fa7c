// The editor on screen. First frame: the time from starting the editor with a 1920×1080 picture
// (as `vistrola shot.png` does) to the first painted frame of the canvas, and the peak memory by
// then; each run is a fresh process (this program started again in its child mode, which runs the
// program's own start-up). Settled: the resident memory and CPU time of that process 3 s after
// its start, once the jobs that follow the first frame are done. Drag: the time to repaint the
// canvas while one element is dragged among 50 on a 1600×1000 canvas at the fitting zoom, the
// view repainting what the drag changed as it does on screen (and, for comparison, the whole view
// each frame); pointer drag: the same drag made by mouse events through the view's pointer
// handling, selection handles and all, as a person drags. Background slider: the frames the
// canvas shows per second while an adjustment slider is dragged (repaints of the view and frames
// drawn straight into the live window over it; "direct" counts the latter), the widths the live
// frames rendered at (quick ones narrower; "full_width_fps" counts whole-width frames only), and
// the time from opening the background picker until live frames are ready (OpenGL starts then).
// Slider drag memory: resident memory before a 10 s slider drag and 15 s after it, in a fresh
// process. (bench/editor_memory.sh gives the memory of the real program opened and resized.)
// Upscale placement: the longest time the GUI thread went without handling its events while the
// 4× upscale of a 1900×1060 picture (7600×4240 pixels) is put on the canvas and shown.
// Needs a display (an Xvfb will do).
// Beside the wall times it gives the CPU time spent, which a busy machine does not stretch.
#include "App/DesktopApplication.h"
#include "App/ProgramServices.h"
#include "App/RenderingServices.h"
#include "Backgrounds/BackgroundPreset.h"
#include "Backgrounds/BackgroundRenderCache.h"
#include "Backgrounds/Widgets/BackgroundAdjustmentControls.h"
#include "Backgrounds/Widgets/BackgroundAdjustmentSlider.h"
#include "Backgrounds/Widgets/BackgroundGallery.h"
#include "Capture/ToastHUD.h"
#include "Chromafold/GL/GLMeshRenderer.h"
#include "Chromafold/MeshFrame.h"
#include "Document/Document/CanvasDocument.h"
#include "Document/File/PictureCodec.h"
#include "Editor/Files/DocumentFiles.h"
#include "Editor/Files/PictureIntake.h"
#include "Editor/Files/ScriptedDocumentPrompts.h"
#include "Editor/View/CanvasChromeState.h"
#include "Editor/View/EditorViewport.h"
#include "Editor/Widgets/Canvas/CanvasBackgroundLayer.h"
#include "Editor/Widgets/Canvas/CanvasView.h"
#include "Editor/Widgets/Popovers/BackgroundPopover.h"
#include "Editor/Widgets/Window/EditorWindow.h"
#include "Editor/Widgets/Window/EditorWindowImageJobs.h"
#include "Editor/Widgets/Workspace/WorkspaceView.h"
#include "ProcessStatus.h"
#include "RestingEvents.h"
#include "ShownEditor.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMouseEvent>
#include <QPainter>
#include <QProcess>
#include <QSlider>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <sys/resource.h>
#include <vector>

namespace {

const char* const childFlag = "--first-frame-child";
constexpr qint64 settleMilliseconds = 3000;

// Peak resident memory of this process in MiB, from the kernel's high-water mark.
double peakResidentMiB() {
    return processStatus("VmHWM:") / 1024;
}

// CPU time in milliseconds of the whole process or of the calling thread: on a busy machine the
// wall time mostly says how long the process waited for a core.
double cpuMilliseconds(int who) {
    rusage usage{};
    getrusage(who, &usage);
    const auto ms = [](const timeval& t) { return t.tv_sec * 1e3 + t.tv_usec / 1e3; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

QImage screenshot(QSize size) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(246, 246, 248));
    QPainter painter(&image);
    painter.fillRect(0, 0, size.width(), 56, QColor(226, 228, 232));
    painter.fillRect(0, 56, size.width() / 6, size.height(), QColor(38, 42, 54));
    for (int panel = 0; panel < 6; ++panel) {
        painter.fillRect(size.width() / 5 + panel * size.width() / 8, 120, size.width() / 10,
                         size.height() / 3, QColor::fromHsv(panel * 50, 120, 230));
    }
    return image;
}

// The child: the program's start-up with one picture, ended at the first frame that shows it.
// With VISTROLA_BENCH_STAGES set it tells on standard error when each step of the start-up ended,
// with the resident memory then, its peak so far and the number of threads; with
// VISTROLA_BENCH_MEMORY_MAP naming a file it writes the memory map there at the first frame.
int runFirstFrameChild(int argc, char** argv, const QString& picture) {
    QElapsedTimer sinceStart;
    sinceStart.start();
    const bool stages = qEnvironmentVariableIsSet("VISTROLA_BENCH_STAGES");
    const QString memoryMap = qEnvironmentVariable("VISTROLA_BENCH_MEMORY_MAP");
    const auto mark = [&](const char* stage) {
        if (stages) {
            std::fprintf(stderr, "%8.1f ms  %8.1f ms cpu  rss %6.1f MiB  peak %6.1f MiB  %2d threads  %s\n",
                         sinceStart.nsecsElapsed() / 1e6, cpuMilliseconds(RUSAGE_THREAD),
                         processStatus("VmRSS:") / 1024, peakResidentMiB(), int(processStatus("Threads:")),
                         stage);
        }
    };
    // As the program's entry prepares the editor.
    installServices(RenderingDevice::gpu);
    readBackgroundLibraryAside();
    QApplication application(argc, argv);
    prepareEditorApplication();
    mark("application");
    CanvasDocument document;
    startRenderingServices(document);
    mark("document");
    const std::unique_ptr<EditorWindow> window = makeEditorWindow(document);
    holdGpuRendersUntilFirstFrame(*window, window->pictureIntake());
    mark("window");
    window->pictureIntake().takeFiles({picture});
    QObject::connect(&window->pictureIntake(), &PictureIntake::added, [&] { mark("picture"); });
    window->show();
    mark("shown");
    // With VISTROLA_BENCH_UNTIL_BACKGROUND set as well the child goes on until the canvas shows its
    // finished background, and marks that too.
    const bool untilBackground = stages && qEnvironmentVariableIsSet("VISTROLA_BENCH_UNTIL_BACKGROUND");
    bool painted = false;
    QObject::connect(&window->workspace().canvasView(), &CanvasView::framePainted, [&] {
        if (painted) {
            const std::vector<BackgroundRenderCache::Key> cached =
                BackgroundRenderCache::shared().cachedKeys();
            // Otherwise the child waits for the settled figure.
            if (untilBackground &&
                std::any_of(cached.begin(), cached.end(), [](const auto& key) { return key.isLarge(); })) {
                mark("background");
                QApplication::exit(0);
            }
            return;
        }
        if (!document.elements().isEmpty()) {
            painted = true;
            mark("frame");
            if (!memoryMap.isEmpty()) {
                writeMemoryMap(memoryMap);
            }
            std::printf("frame %.3f rss %.1f cpu %.1f main %.1f\n", sinceStart.nsecsElapsed() / 1e6,
                        peakResidentMiB(), cpuMilliseconds(RUSAGE_SELF), cpuMilliseconds(RUSAGE_THREAD));
            std::fflush(stdout);
            if (!untilBackground) {
                // The memory the editor settles at: resident 3 s after the start, after the jobs
                // that follow the first frame.
                QTimer::singleShot(std::max<qint64>(0, settleMilliseconds - sinceStart.elapsed()), [&] {
                    mark("settled");
                    std::printf("settled rss %.1f cpu %.1f\n", processStatus("VmRSS:") / 1024,
                                cpuMilliseconds(RUSAGE_SELF));
                    std::fflush(stdout);
                    QApplication::exit(0);
                });
            }
        }
    });
    return QApplication::exec();
}

double median(std::vector<double> values) {
    if (values.empty()) {
        return 0;
    }
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

QString& shotPath() {
    static QString path;
    return path;
}

void BM_FirstFrame(benchmark::State& state) {
    double rss = 0;
    std::vector<double> inChild;
    std::vector<double> processCpu;
    std::vector<double> mainCpu;
    std::vector<double> settledRss;
    std::vector<double> settledCpu;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(childFlag), shotPath()});
        child.waitForReadyRead(60000);
        const double elapsed = timer.nsecsElapsed() / 1e9;
        const QList<QByteArray> words = child.readLine().trimmed().split(' ');
        while (!child.canReadLine() && child.waitForReadyRead(60000)) {
        }
        const QList<QByteArray> settled = child.readLine().trimmed().split(' ');
        child.waitForFinished(60000);
        if (words.size() != 8 || settled.size() != 5) {
            state.SkipWithError("the child painted no frame");
            return;
        }
        state.SetIterationTime(elapsed);
        inChild.push_back(words[1].toDouble());
        rss = std::max(rss, words[3].toDouble());
        processCpu.push_back(words[5].toDouble());
        mainCpu.push_back(words[7].toDouble());
        settledRss.push_back(settled[2].toDouble());
        settledCpu.push_back(settled[4].toDouble());
    }
    state.counters["peak_rss_MiB"] = rss;
    state.counters["settled_rss_MiB"] = median(settledRss);
    state.counters["settled_cpu_ms"] = median(settledCpu);
    state.counters["in_process_ms"] = median(inChild);
    state.counters["process_cpu_ms"] = median(processCpu);
    state.counters["main_thread_cpu_ms"] = median(mainCpu);
}

// 50 elements of the common kinds on a 1600×1000 canvas.
void fillCanvas(CanvasDocument& document) {
    document.setCanvasSize(1600, 1000);
    for (int i = 0; i < 50; ++i) {
        const QPointF at(120 + (i % 10) * 140, 120 + (i / 10) * 180);
        switch (i % 5) {
        case 0:
            document.addImage(screenshot(QSize(480, 300)), at);
            break;
        case 1:
            document.addText(QStringLiteral("Note %1").arg(i), at, false);
            break;
        case 2:
            document.addDrawnElement(EditorTool::arrow, at, at + QPointF(90, 60));
            break;
        case 3:
            document.addDrawnElement(EditorTool::rectangle, at, at + QPointF(100, 70));
            break;
        default:
            document.addStep(at, false);
            break;
        }
    }
    document.setSelectedIDs({});
}

// Moves element 20 back and forth by a point and repaints, as a drag does: the view repaints what
// the move changed, or with `wholeView` the whole view each frame.
void repaintWhileDragging(CanvasDocument& document, CanvasView& canvas, benchmark::State& state,
                          bool wholeView = false) {
    const QUuid dragged = document.elements()[20].id;
    int frames = 0;
    QObject::connect(&canvas, &CanvasView::framePainted, [&] { ++frames; });
    canvas.repaint();
    double step = 1;
    for (auto _ : state) {
        const int before = frames;
        document.updateElement(dragged, [&](CanvasElement& e) { e.position += QPointF(step, step / 2); });
        step = -step;
        if (wholeView) {
            canvas.repaint();
        }
        while (frames == before) {
            QCoreApplication::processEvents();
        }
    }
    state.counters["zoom"] = document.zoom();
}

void BM_DragRepaint(benchmark::State& state) {
    CanvasDocument document;
    fillCanvas(document);
    if (const std::unique_ptr<EditorWindow> window = shownEditor(document, state)) {
        repaintWhileDragging(document, window->workspace().canvasView(), state);
    }
}

// The same drag repainting the whole view each frame, for comparison.
void BM_DragRepaintWholeView(benchmark::State& state) {
    CanvasDocument document;
    fillCanvas(document);
    if (const std::unique_ptr<EditorWindow> window = shownEditor(document, state)) {
        repaintWhileDragging(document, window->workspace().canvasView(), state, true);
    }
}

// The same drag with the editing overlays up: the dragged element selected with its handles, and
// a snap guide on each axis.
void BM_DragRepaintWithOverlays(benchmark::State& state) {
    CanvasDocument document;
    fillCanvas(document);
    document.selectOnly(document.elements()[20].id);
    document.setActiveGuides(
        {CanvasGuide{CanvasGuide::Axis::vertical, 800}, CanvasGuide{CanvasGuide::Axis::horizontal, 500}});
    if (const std::unique_ptr<EditorWindow> window = shownEditor(document, state)) {
        repaintWhileDragging(document, window->workspace().canvasView(), state);
    }
}

// Element 20 dragged by the mouse: a press on it, then moves a point back and forth, each waited
// for until the view has painted it.
void BM_PointerDragRepaint(benchmark::State& state) {
    CanvasDocument document;
    fillCanvas(document);
    const std::unique_ptr<EditorWindow> window = shownEditor(document, state);
    if (!window) {
        return;
    }
    CanvasView& canvas = window->workspace().canvasView();
    int frames = 0;
    QObject::connect(&canvas, &CanvasView::framePainted, [&] { ++frames; });
    const CanvasElement dragged = document.elements()[20];
    const QPointF start = canvas.canvasRect().topLeft() + dragged.position * document.zoom();
    const auto send = [&](QEvent::Type type, QPointF at, Qt::MouseButtons buttons) {
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, at, canvas.mapToGlobal(at), button, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(&canvas, &event);
    };
    send(QEvent::MouseButtonPress, start, Qt::LeftButton);
    // Past the click distance, so the press becomes a move.
    send(QEvent::MouseMove, start + QPointF(12, 6), Qt::LeftButton);
    canvas.repaint();
    double step = 1;
    QPointF at = start + QPointF(12, 6);
    const double cpuBefore = cpuMilliseconds(RUSAGE_THREAD);
    for (auto _ : state) {
        const int before = frames;
        at += QPointF(step, step / 2);
        step = -step;
        send(QEvent::MouseMove, at, Qt::LeftButton);
        while (frames == before) {
            QCoreApplication::processEvents();
        }
    }
    const double cpu = cpuMilliseconds(RUSAGE_THREAD) - cpuBefore;
    send(QEvent::MouseButtonRelease, at, Qt::NoButton);
    state.counters["main_thread_cpu_ms_per_move"] = state.iterations() ? cpu / double(state.iterations()) : 0;
    state.counters["zoom"] = document.zoom();
    std::printf("pointer drag: %lld moves, %.2f ms main-thread CPU per move\n",
                static_cast<long long>(state.iterations()),
                state.iterations() ? cpu / double(state.iterations()) : 0);
}

// Drags the slider from one end to the other over `milliseconds`, a move every 4 ms, as a person
// drags it; released at the end.
void dragSlider(QSlider& slider, int milliseconds) {
    slider.setSliderDown(true);
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < milliseconds) {
        const double phase = double(clock.elapsed()) / milliseconds;
        slider.setSliderPosition(int(phase * BackgroundAdjustmentSlider::steps));
        runEventsFor(4, [] { return false; });
    }
    slider.setSliderDown(false);
}

// The first adjustment slider of the background popover; null when there is none.
QSlider* firstAdjustmentSlider(EditorWindow& window) {
    auto* gallery = qobject_cast<BackgroundGallery*>(window.backgroundPopover().content());
    return gallery ? gallery->adjustmentControls()->sliders().front()->slider() : nullptr;
}

// Frames the editor canvas shows per second while a background adjustment slider is dragged for
// 2 s (a move every 4 ms) over a 1280×800 canvas holding a picture, at 1:1 in the editor window;
// the slider is the background popover's, moved as a person drags it. The live frames need OpenGL.
// look:0 drags the first slider of the canvas's first look (its grain); look:1 the first slider of
// the first featured look with effects, which changes its first effect, so that every frame runs
// every effect again.
void BM_BackgroundSliderDrag(benchmark::State& state) {
    CanvasDocument document;
    document.setCanvasSize(1280, 800);
    if (state.range(0) == 1) {
        const std::vector<BackgroundPreset>& featured = BackgroundPreset::featured();
        const auto withEffects =
            std::find_if(featured.begin(), featured.end(),
                         [](const BackgroundPreset& p) { return p.document.effects.size() >= 2; });
        if (withEffects == featured.end()) {
            state.SkipWithError("no featured look with effects");
            return;
        }
        CanvasSettings settings = document.settings();
        settings.setPresetID(withEffects->id);
        document.setSettings(settings);
        state.SetLabel(withEffects->id.toStdString() + ", " +
                       std::to_string(withEffects->document.effects.size()) + " effects");
    }
    document.addImage(screenshot(QSize(800, 500)), QPointF(640, 400));
    document.setSelectedIDs({});
    const std::unique_ptr<EditorWindow> window = shownEditor(document, state);
    if (!window) {
        return;
    }
    document.setZoom(1);
    CanvasView& canvas = window->workspace().canvasView();
    const BackgroundAdjustmentPreview& preview = document.backgroundAdjustmentPreview();
    // OpenGL starts as the picker with the sliders opens: the time until the live frames are ready
    // is time a person's first drag does without them.
    QElapsedTimer sincePickerOpened;
    sincePickerOpened.start();
    CanvasChromeState::shared().setShowBackground(true);
    if (!runEventsFor(20000, [&] { return preview.surfaceCount > 0; }) ||
        GLMeshRenderer::shared() == nullptr) {
        state.SkipWithError("no live frames: the canvas needs OpenGL");
        return;
    }
    const double pickerToLiveMs = sincePickerOpened.nsecsElapsed() / 1e6;
    QSlider* slider = firstAdjustmentSlider(*window);
    if (!slider) {
        state.SkipWithError("no background gallery in the popover");
        return;
    }
    int frames = 0;
    QObject::connect(&canvas, &CanvasView::framePainted, [&] { ++frames; });
    // Beside the frames shown: the live frames that reached the canvas, and the document's writes
    // (the drag writes the document instead when there are no live frames).
    int liveFrames = 0;
    int writes = 0;
    auto* layer = canvas.findChild<CanvasBackgroundLayer*>();
    if (layer) {
        QObject::connect(layer, &CanvasBackgroundLayer::backgroundChanged, [&] { ++liveFrames; });
    }
    // Frames that went straight into the window over the canvas, without a repaint of the view.
    const auto presented = [&] { return layer ? layer->liveFramesPresented() : 0; };
    QObject::connect(&document, &CanvasDocument::settingsChanged, [&] { ++writes; });
    for (auto _ : state) {
        runEventsFor(500, [] { return false; });
        const int before = frames;
        const int presentedBefore = presented();
        const LiveFrameRenderer::Timings timingsBefore =
            layer ? layer->live().timings() : LiveFrameRenderer::Timings();
        const int liveBefore = liveFrames;
        const int writesBefore = writes;
        QElapsedTimer clock;
        clock.start();
        dragSlider(*slider, 2000);
        const double seconds = clock.elapsed() / 1000.0;
        const int shown = frames - before + presented() - presentedBefore;
        state.counters["fps"] = shown / seconds;
        state.counters["frames"] = shown;
        state.counters["direct"] = presented() - presentedBefore;
        state.counters["background_changes"] = liveFrames - liveBefore;
        // Where a live frame's time goes: the session's passes, then presenting or reading back.
        const LiveFrameRenderer::Timings timings =
            layer ? layer->live().timings() : LiveFrameRenderer::Timings();
        if (const int rendered = timings.frames - timingsBefore.frames; rendered > 0) {
            state.counters["render_ms"] =
                (timings.renderMilliseconds - timingsBefore.renderMilliseconds) / rendered;
            state.counters["present_ms"] =
                (timings.presentMilliseconds - timingsBefore.presentMilliseconds) / rendered;
            state.counters["frame_width"] = timings.lastFrameSize.width();
            // Quick frames render narrower than the canvas: only whole-width ones count as frames
            // of the look as it is; the rest is the distribution of their widths.
            std::map<int, int> widths = timings.framesByWidthPercent;
            for (const auto& [percent, count] : timingsBefore.framesByWidthPercent) {
                widths[percent] -= count;
            }
            state.counters["full_width_fps"] = widths[100] / seconds;
            std::printf("slider drag, look %lld: %d frames rendered, by width (%% of the canvas's):",
                        static_cast<long long>(state.range(0)), rendered);
            for (const auto& [percent, count] : widths) {
                if (count > 0) {
                    std::printf(" %d%%: %d", percent, count);
                }
            }
            std::printf("; %.1f whole-width frames a second\n", widths[100] / seconds);
        }
        state.counters["document_writes"] = writes - writesBefore;
        state.counters["picker_to_live_ms"] = pickerToLiveMs;
    }
    CanvasChromeState::shared().setShowBackground(false);
}

const char* const sliderMemoryFlag = "--slider-memory-child";

// The child of BM_SliderDragMemory, a fresh process through the program's start-up: a 1280×800
// canvas holding a picture at 1:1, the background picker open with its live frames ready, then
// left to rest 8 s; the resident memory then, a 10 s drag of the first adjustment slider, and the
// resident memory 5 s and 15 s after its release. Prints one line of them. With
// VISTROLA_BENCH_MEMORY_MAP naming a file it writes the memory map there 15 s after the release,
// and beside it (".before" added) the one before the drag.
int runSliderMemoryChild(int argc, char** argv) {
    // As the program starts: the background library read aside, the window as it makes it, and the
    // file controller that autosaves what the drag changes.
    installServices(RenderingDevice::gpu);
    QApplication application(argc, argv);
    // The autosave writes, and the library reads, in a folder of the run's own.
    const QTemporaryDir home;
    prepareEditorIn(home);
    readBackgroundLibraryAside();
    CanvasDocument document;
    startRenderingServices(document);
    document.setCanvasSize(1280, 800);
    document.addImage(screenshot(QSize(800, 500)), QPointF(640, 400));
    document.setSelectedIDs({});
    const std::unique_ptr<EditorWindow> window = makeEditorWindow(document);
    ScriptedDocumentPrompts prompts;
    DocumentFiles files(document, prompts);
    window->resize(1600, 1000);
    window->show();
    if (!runEventsFor(10000, [&] { return window->windowHandle() && window->windowHandle()->isExposed(); })) {
        return 1;
    }
    document.setZoom(1);
    CanvasChromeState::shared().setShowBackground(true);
    QSlider* slider = firstAdjustmentSlider(*window);
    if (!runEventsFor(20000, [&] { return document.backgroundAdjustmentPreview().surfaceCount > 0; }) ||
        slider == nullptr) {
        return 1;
    }
    const auto rest = [](int milliseconds) { runEventsFor(milliseconds, [] { return false; }); };
    rest(8000);
    const double before = residentMiB();
    const QString map = qEnvironmentVariable("VISTROLA_BENCH_MEMORY_MAP");
    if (!map.isEmpty()) {
        writeMemoryMap(map + QStringLiteral(".before"));
    }
    dragSlider(*slider, 10000);
    rest(5000);
    const double after5 = residentMiB();
    rest(10000);
    if (qEnvironmentVariableIsSet("VISTROLA_BENCH_STAGES")) {
        // Where the memory lies: the render buffers and pictures kept.
        std::fprintf(stderr, "frame pool %.1f MiB, %zu background pictures, GL context %s\n",
                     double(MeshFrame::pooledBytes()) / (1 << 20),
                     BackgroundRenderCache::shared().cachedKeys().size(),
                     GLMeshRenderer::shared() && GLMeshRenderer::shared()->hasContext() ? "running" : "gone");
    }
    if (!map.isEmpty()) {
        writeMemoryMap(map);
    }
    std::printf("before %.1f after5 %.1f after15 %.1f threads %d\n", before, after5, residentMiB(),
                int(processStatus("Threads:")));
    std::fflush(stdout);
    return 0;
}

// The resident memory of the editor before a 10 s background slider drag at 1280×800 and 5 s and
// 15 s after it (goal: within 25 MiB of before at 15 s), each run a fresh process.
void BM_SliderDragMemory(benchmark::State& state) {
    for (auto _ : state) {
        QProcess child;
        // Where the memory lies (VISTROLA_BENCH_STAGES) shows on this program's standard error.
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(sliderMemoryFlag)});
        child.waitForFinished(120000);
        const QList<QByteArray> words = child.readAllStandardOutput().trimmed().split(' ');
        if (child.exitCode() != 0 || words.size() != 8) {
            state.SkipWithError("the child could not drag a slider with live frames (OpenGL needed)");
            return;
        }
        state.counters["before_MiB"] = words[1].toDouble();
        state.counters["after_5s_MiB"] = words[3].toDouble();
        state.counters["after_15s_MiB"] = words[5].toDouble();
        state.counters["growth_15s_MiB"] = words[5].toDouble() - words[1].toDouble();
        state.counters["threads"] = words[7].toDouble();
    }
}

void BM_UpscalePlacement(benchmark::State& state) {
    const QImage source = screenshot(QSize(1900, 1060));
    // The engine's answer: straight alpha, as the upscaler gives it.
    const QImage upscaled = screenshot(QSize(7600, 4240)).convertToFormat(QImage::Format_ARGB32);
    for (auto _ : state) {
        CanvasDocument document;
        document.addImage(source);
        const std::unique_ptr<EditorWindow> window = shownEditor(document, state);
        if (!window) {
            return;
        }
        ScriptedDocumentPrompts prompts;
        ToastHUD toasts;
        // A copy each time, as a fresh answer has its own picture.
        const ImageJobCommands::Engines engines{
            [](const QImage& picture, const CancelCheck&) { return picture; },
            [&](const QImage&, const ImageUpscaler::Progress&, const CancelCheck&) {
                return upscaled.copy();
            }};
        EditorWindowImageJobs imageJobs(*window, prompts, engines, toasts);
        CanvasView& canvas = window->workspace().canvasView();
        bool shown = false;
        QObject::connect(&canvas, &CanvasView::framePainted, [&] {
            shown = shown || document.elements().first().kind.image.width() == upscaled.width();
        });
        imageJobs.jobs().start(ImageJob::upscale);
        double longest = 0;
        QElapsedTimer settle;
        while (!shown || settle.elapsed() < 300) {
            if (shown && !settle.isValid()) {
                settle.start();
            }
            QElapsedTimer turn;
            turn.start();
            QCoreApplication::processEvents();
            longest = std::max(longest, turn.nsecsElapsed() / 1e9);
        }
        state.SetIterationTime(longest);
    }
}

} // namespace

BENCHMARK(BM_FirstFrame)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DragRepaint)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_DragRepaintWithOverlays)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_PointerDragRepaint)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_DragRepaintWholeView)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_SliderDragMemory)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_UpscalePlacement)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BackgroundSliderDrag)
    ->ArgName("look")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], childFlag) == 0) {
        return runFirstFrameChild(argc, argv, QString::fromLocal8Bit(argv[2]));
    }
    if (argc == 2 && std::strcmp(argv[1], sliderMemoryFlag) == 0) {
        return runSliderMemoryChild(argc, argv);
    }
    // As the program's entry prepares the editor.
    installServices(RenderingDevice::gpu);
    QApplication application(argc, argv);
    QTemporaryDir folder;
    shotPath() = folder.filePath(QStringLiteral("shot.png"));
    QFile shot(shotPath());
    if (!folder.isValid() || !shot.open(QIODevice::WriteOnly) ||
        shot.write(encodePng(screenshot(QSize(1920, 1080)))) <= 0) {
        std::fprintf(stderr, "could not write the screenshot\n");
        return 1;
    }
    shot.close();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
