// Opening the background gallery from empty caches (every featured thumbnail plus one canvas-size
// render, until all are delivered), and frames per second while a slider is dragged for 2 s over a
// 1280x800 background: on the live GL surface, and on the CPU path (coalesced document writes, each
// new look rendered through the cache). The GL figures need a display; under Xvfb that is llvmpipe.
#include "Backgrounds/BackgroundRenderCache.h"
#include "Backgrounds/GalleryBackground.h"
#include "Backgrounds/PresetThumbnailModel.h"
#include "Backgrounds/Widgets/BackgroundAdjustmentControls.h"
#include "Backgrounds/Widgets/BackgroundAdjustmentSlider.h"
#include "Backgrounds/Widgets/BackgroundGallery.h"
#include "Backgrounds/Widgets/LiveBackgroundSurface.h"
#include "Backgrounds/Widgets/PresetBackgroundWidget.h"
#include "Chromafold/GL/GLMeshRenderer.h"
#include "Document/Document/CanvasDocument.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSlider>
#include <QWindow>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

constexpr QSize canvasSize(1280, 800);
constexpr int dragMilliseconds = 2000;

bool hasDisplay() {
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

// Runs the event loop until the condition holds or the time is up.
template <typename Condition> bool waitUntil(Condition condition, int milliseconds) {
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > milliseconds) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

void wait(int milliseconds) {
    waitUntil([] { return false; }, milliseconds);
}

bool exposed(QWidget& widget) {
    return waitUntil([&] { return widget.windowHandle() && widget.windowHandle()->isExposed(); }, 5000);
}

void purgeCaches() {
    BackgroundRenderCache::shared().waitForRenders();
    QCoreApplication::processEvents();
    BackgroundRenderCache::shared().purge({});
}

void BM_OpenGallery(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        purgeCaches();
        CanvasDocument document;
        state.ResumeTiming();
        BackgroundGallery gallery(document);
        gallery.show();
        bool canvasDelivered = false;
        BackgroundRenderCache::shared().requestImage(canvasPreset(document.settings()),
                                                     BackgroundRenderCache::fullSizeCap, QSizeF(canvasSize),
                                                     [&](const QImage&) { canvasDelivered = true; });
        const auto allDelivered = [&] {
            if (!canvasDelivered) {
                return false;
            }
            for (const BackgroundPreset& preset : BackgroundPreset::featured()) {
                if (BackgroundRenderCache::shared()
                        .cachedImage(preset, BackgroundRenderCache::fullSizeCap,
                                     PresetThumbnailModel::thumbnailSize())
                        .isNull()) {
                    return false;
                }
            }
            return true;
        };
        while (!allDelivered()) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        }
    }
    state.counters["thumbnails"] = double(BackgroundPreset::featured().size());
}
BENCHMARK(BM_OpenGallery)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// Drags the first slider across its range for 2 s, a move every 4 ms, and counts the frames the
// background showed.
void BM_SliderDrag(benchmark::State& state) {
    const bool live = state.range(0) == 1;
    if (live && (!hasDisplay() || GLMeshRenderer::shared() == nullptr)) {
        state.SkipWithError("the GL path needs a display and an OpenGL context");
        return;
    }
    for (auto _ : state) {
        purgeCaches();
        CanvasDocument document;
        PresetBackgroundWidget canvas;
        canvas.resize(canvasSize);
        canvas.setRenderSize(document.settings().size);
        canvas.setUsesLiveBackground(live, &document.backgroundAdjustmentPreview());
        canvas.setPreset(canvasPreset(document.settings()));
        QObject::connect(&document, &CanvasDocument::settingsChanged, &canvas,
                         [&] { canvas.setPreset(canvasPreset(document.settings())); });
        // On the CPU path a frame is each finished picture the background received and showed.
        int cpuFrames = 0;
        QObject::connect(&canvas.model(), &PresetBackgroundModel::pictureDelivered, [&] { ++cpuFrames; });
        canvas.show();
        exposed(canvas);
        BackgroundAdjustmentControls controls(document);
        QSlider* slider = controls.sliders().front()->slider();
        if (live) {
            waitUntil([&] { return canvas.liveSurface()->framesPresented() > 0; }, 20000);
        } else {
            waitUntil([&] { return cpuFrames > 0; }, 20000);
        }
        const int before = live ? canvas.liveSurface()->framesPresented() : cpuFrames;
        slider->setSliderDown(true);
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < dragMilliseconds) {
            const double phase = double(clock.elapsed()) / dragMilliseconds;
            slider->setSliderPosition(int(phase * BackgroundAdjustmentSlider::steps));
            wait(4);
        }
        const double seconds = clock.elapsed() / 1000.0;
        const int frames = (live ? canvas.liveSurface()->framesPresented() : cpuFrames) - before;
        slider->setSliderDown(false);
        state.counters["fps"] = frames / seconds;
        state.counters["frames"] = frames;
        if (live) {
            state.counters["direct"] = canvas.liveSurface()->presentsDirectly() ? 1 : 0;
        }
    }
}
BENCHMARK(BM_SliderDrag)
    ->ArgName("gl")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    // Pictures render on the CPU here (the renderer is not installed for them); the live surface
    // uses the GL renderer directly.
    if (GLMeshRenderer* renderer = GLMeshRenderer::shared()) {
        std::fprintf(stderr, "GL: %s %s\n", qPrintable(renderer->device().api),
                     qPrintable(renderer->device().renderer));
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
