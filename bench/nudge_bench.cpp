// One arrow-key nudge of a large selection, as after pasting a few thousand elements and pressing an
// arrow key: a screenshot at the bottom with annotations over it (arrows tied to the shapes, step
// markers, highlights), everything selected, each iteration one nudge of the document (undo step
// folding included, no painting). Reports the wall and CPU time of a nudge for 500, 5000 and 20 000
// selected elements; the CPU time is what a busy machine does not stretch.
#include "Document/Document/CanvasDocument.h"

#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sys/resource.h>

namespace {

using Type = CanvasElementKind::Type;

double threadCpuMilliseconds() {
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    const auto ms = [](const timeval& t) { return t.tv_sec * 1e3 + t.tv_usec / 1e3; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

// A screenshot and `count` - 1 annotations spread over it, in the order a paste leaves them.
QList<CanvasElement> pastedCanvas(int count) {
    QImage picture(1600, 1000, QImage::Format_RGB32);
    picture.fill(QColor(246, 246, 248));
    QList<CanvasElement> elements{
        CanvasElement(QUuid::createUuid(), CanvasElementKind::ofImage(picture), {960, 600}, {1600, 1000})};
    for (int i = 1; i < count; ++i) {
        const QPointF at(200 + (i * 37) % 1520, 140 + (i * 53) % 920);
        switch (i % 4) {
        case 0: {
            CanvasElement arrow(QUuid::createUuid(), CanvasElementKind::ofArrow({0, 0}, {1, 1}), at,
                                {60, 40});
            // Tied to the shape pasted before it, as arrows drawn onto shapes are.
            arrow.endAttachment = PointAttachment{elements.last().id, {0.5, 0}};
            elements.append(arrow);
            break;
        }
        case 1:
            elements.append(
                CanvasElement(QUuid::createUuid(), CanvasElementKind::of(Type::rectangle), at, {80, 50}));
            break;
        case 2:
            elements.append(
                CanvasElement(QUuid::createUuid(), CanvasElementKind::ofCounter(i), at, {54, 54}));
            break;
        default:
            elements.append(CanvasElement(
                QUuid::createUuid(), CanvasElementKind::ofHighlight({{0, 0.5}, {1, 0.5}}), at, {120, 20}));
            break;
        }
    }
    return elements;
}

void BM_NudgeSelection(benchmark::State& state) {
    CanvasDocument document;
    document.setElements(pastedCanvas(static_cast<int>(state.range(0))));
    QSet<QUuid> all;
    for (const CanvasElement& element : document.elements()) {
        all.insert(element.id);
    }
    document.setSelectedIDs(all);
    document.nudgeSelection(1, 0); // the first nudge anchors the annotations to the screenshot
    double cpu = 0;
    int step = 0;
    for (auto _ : state) {
        const double before = threadCpuMilliseconds();
        document.nudgeSelection(++step % 2 ? 1 : -1, 0);
        cpu += threadCpuMilliseconds() - before;
    }
    state.counters["cpu_ms_per_nudge"] = cpu / static_cast<double>(state.iterations());
    state.counters["elements"] = static_cast<double>(document.elements().size());
}

} // namespace

BENCHMARK(BM_NudgeSelection)->Arg(500)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    QTemporaryDir home;
    qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toLocal8Bit());
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
