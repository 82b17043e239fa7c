// The cost of converting a screenshot-sized picture between the
// pixel formats every export path goes through.
#include <QImage>
#include <benchmark/benchmark.h>

static void BM_ConvertToPremultiplied(benchmark::State& state) {
    QImage image(1920, 1080, QImage::Format_ARGB32);
    image.fill(Qt::darkCyan);
    for (auto _ : state) {
        benchmark::DoNotOptimize(image.convertToFormat(QImage::Format_ARGB32_Premultiplied));
    }
    state.counters["MP/s"] =
        benchmark::Counter(1920.0 * 1080 / 1e6, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_ConvertToPremultiplied);

BENCHMARK_MAIN();
