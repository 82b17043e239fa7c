// The two image engines on all cores: background removal of a 1920×1080 picture (a subject on a
// noisy gradient, which takes the graph cut, and a window on a flat backdrop, which does not) and
// 4× upscaling of a 960×540 screenshot. Prints the peak resident memory of the process
// afterwards; run one engine at a time (--benchmark_filter=RemoveBackground or =Upscale) to see
// its own peak.
#include "../tests/Analysis/Image/EngineScenes.h"
#include "Analysis/Image/ImageBackgroundRemover.h"
#include "Analysis/Image/ImageUpscaler.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <sys/resource.h>

namespace {

QImage windowOnFlatBackdrop(int width, int height) {
    QImage picture(width, height, QImage::Format_ARGB32);
    picture.fill(QColor(88, 140, 200));
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.drawImage(QPointF(width / 6.0, height / 6.0),
                      interfaceScene(width * 2 / 3, height * 2 / 3, false, 14));
    return picture;
}

void removeBackground(benchmark::State& state, const QImage& picture) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(ImageBackgroundRemover::removeBackground(picture));
    }
    state.counters["pixels"] = double(picture.width()) * picture.height();
}

void upscale(benchmark::State& state, const QImage& picture) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(ImageUpscaler::upscale(picture));
    }
    state.counters["pixels"] = double(picture.width()) * picture.height() * 16;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication application(argc, argv);
    const QImage photo = photoScene(1920, 1080).picture;
    const QImage window = windowOnFlatBackdrop(1920, 1080);
    const QImage screenshot = interfaceScene(960, 540, false, 14);
    rusage before{};
    getrusage(RUSAGE_SELF, &before);
    benchmark::RegisterBenchmark("RemoveBackground/1920x1080/photoOnGradient", removeBackground, photo)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark("RemoveBackground/1920x1080/windowOnFlatBackdrop", removeBackground, window)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark("Upscale/960x540/screenshot", upscale, screenshot)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    rusage after{};
    getrusage(RUSAGE_SELF, &after);
    std::printf("Peak resident memory: %.1f MiB (%.1f MiB with the pictures drawn)\n",
                double(after.ru_maxrss) / 1024, double(before.ru_maxrss) / 1024);
    return 0;
}
