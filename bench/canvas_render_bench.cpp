// Rendering one canvas holding every element kind at the export scale 2: with every cache empty
// (the preset background rendered too) and with warm caches, as an export repeated in the editor
// sees it. Prints the peak resident memory of the process afterwards.
#include "../tests/Rendering/EveryKindCanvas.h"
#include "Rendering/Caches/MemoryPressureWatch.h"
#include "Rendering/CanvasRenderer.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <sys/resource.h>

namespace {

// Every render cache of the program, as a total memory-pressure purge leaves them.
void emptyCaches() {
    MemoryPressureWatch::shared().purge(true);
}

void renderEveryKind(benchmark::State& state, bool cold) {
    const QList<CanvasElement> elements = EveryKindCanvas::elements();
    const CanvasSettings settings = EveryKindCanvas::settings();
    renderCanvasImage(elements, settings, 2);
    for (auto _ : state) {
        if (cold) {
            state.PauseTiming();
            emptyCaches();
            state.ResumeTiming();
        }
        benchmark::DoNotOptimize(renderCanvasImage(elements, settings, 2));
    }
    state.counters["pixels"] = 960 * 720;
}

double residentMiB(long kib) {
    return double(kib) / 1024;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication application(argc, argv);
    rusage before{};
    getrusage(RUSAGE_SELF, &before);
    benchmark::RegisterBenchmark("EveryKindCanvas/scale2/coldCaches", renderEveryKind, true)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark("EveryKindCanvas/scale2/warmCaches", renderEveryKind, false)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    rusage after{};
    getrusage(RUSAGE_SELF, &after);
    std::printf("Peak resident memory: %.1f MiB (%.1f MiB before the first render)\n",
                residentMiB(after.ru_maxrss), residentMiB(before.ru_maxrss));
    return 0;
}
