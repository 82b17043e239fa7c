// Backgrounds rendered as the editor renders them at rest (through the background render cache, at
// the sizes a canvas is shown and exported at), on the CPU path and through OpenGL (llvmpipe where
// there is no GPU): the first render of a fresh process, as the first background after a run of
// pastes meets it; one after the OpenGL context was let go idle, as each later rest meets it; and
// one with everything warm. The presets: the default (film grain alone, as most are), one with
// glass and grain, one with watercolor, and the default's surface alone. Run each path in a
// process of its own and in turn, A B A B:
//   xvfb-run -a build/bench/background_render_path_bench --benchmark_filter=CPU_default
//   xvfb-run -a build/bench/background_render_path_bench --benchmark_filter=GL_default
#include "Backgrounds/BackgroundLibrary.h"
#include "Backgrounds/BackgroundRenderCache.h"
#include "Chromafold/GL/GLMeshRenderer.h"
#include "Chromafold/MeshRenderer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <string>
#include <vector>

namespace {

// A canvas shown whole in the window after pastes widened it, the window-sized canvas, and larger
// ones as shown on a large screen and exported.
const std::vector<QSize> sizes{{834, 819}, {1280, 800}, {1794, 1455}, {2560, 1600}, {3840, 2160}};

BackgroundPreset preset(const QString& kind) {
    const BackgroundLibrary& library = BackgroundLibrary::shared();
    if (kind == QLatin1String("surface")) {
        BackgroundPreset surface = library.defaultPreset();
        surface.id += QStringLiteral("/surface");
        surface.document.effects.clear();
        return surface;
    }
    if (kind == QLatin1String("glass")) {
        return *library.presetWithID(QStringLiteral("colorflow:a012"));
    }
    if (kind == QLatin1String("watercolor")) {
        return *library.presetWithID(QStringLiteral("colorflow:c018"));
    }
    return library.defaultPreset();
}

// Each render on the path named, whatever the path choice would say.
QImage renderOn(bool gl, const MeshDocument& document, int width, int height) {
    if (gl) {
        GLMeshRenderer* renderer = GLMeshRenderer::shared();
        return renderer != nullptr ? renderer->renderImage(document, width, height) : QImage();
    }
    const std::optional<MeshFrame> frame = MeshRenderer::render(document, width, height);
    return frame ? frame->toImage() : QImage();
}

double render(bool gl, const BackgroundPreset& preset, QSize size) {
    // A cache of its own each time, so the render is never a hit.
    BackgroundRenderCache cache([gl](const MeshDocument& document, int width, int height) {
        return renderOn(gl, document, width, height);
    });
    QElapsedTimer clock;
    clock.start();
    const QImage image = cache.image(preset, BackgroundRenderCache::fullSizeCap, size);
    const double ms = double(clock.nsecsElapsed()) / 1e6;
    return image.isNull() ? -1 : ms;
}

// Waits until the OpenGL context is let go (with a short idle delay, below), and on the CPU path
// about as long.
void restUntilContextGoes(bool gl) {
    QElapsedTimer clock;
    clock.start();
    while (gl && GLMeshRenderer::shared()->hasContext() && clock.elapsed() < 10000) {
        QThread::msleep(20);
    }
    QThread::msleep(gl ? 100 : 700);
}

void renderPath(benchmark::State& state, bool gl, const char* kind) {
    const BackgroundPreset preset = ::preset(QLatin1String(kind));
    // Watercolor takes the CPU path seconds at the larger sizes, which say nothing more.
    const std::size_t sizeCount = QLatin1String(kind) == QLatin1String("watercolor") ? 2 : sizes.size();
    for (auto _ : state) {
        const QSize firstSize = sizes.front();
        state.counters["first_ms"] = render(gl, preset, firstSize);
        if (gl) {
            if (GLMeshRenderer* renderer = GLMeshRenderer::shared()) {
                renderer->setIdleReleaseDelay(std::chrono::milliseconds(600));
            } else {
                state.SkipWithError("no OpenGL context");
                return;
            }
        }
        for (std::size_t i = 0; i < sizeCount; ++i) {
            const QSize size = sizes[i];
            const std::string name = std::to_string(size.width()) + "x" + std::to_string(size.height());
            restUntilContextGoes(gl);
            state.counters["after_idle_ms_" + name] = render(gl, preset, size);
            std::vector<double> warm;
            for (int run = 0; run < 3; ++run) {
                warm.push_back(render(gl, preset, size));
            }
            std::sort(warm.begin(), warm.end());
            state.counters["warm_ms_" + name] = warm[warm.size() / 2];
        }
    }
}

} // namespace

BENCHMARK_CAPTURE(renderPath, CPU_default, false, "default")->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(renderPath, GL_default, true, "default")->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(renderPath, CPU_glass, false, "glass")->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(renderPath, GL_glass, true, "glass")->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(renderPath, CPU_surface, false, "surface")->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(renderPath, GL_surface, true, "surface")->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(renderPath, CPU_watercolor, false, "watercolor")
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(renderPath, GL_watercolor, true, "watercolor")
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
