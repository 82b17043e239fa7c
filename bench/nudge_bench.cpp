// One arrow-key nudge of a large selection, as after pasting a few thousand elements and pressing an
// arrow key: a screenshot at the bottom with annotations over it (arrows tied to the shapes, step
// markers, highlights), everything selected, each iteration one nudge of the document (undo step
// folding included, no painting). Reports the wall and CPU time of a nudge for 500, 5000 and 20 000
// selected elements; the CPU time is what a busy machine does not stretch.
#include "Document/Document/CanvasDocument.h"
#include "HeadlessBenchmarks.h"
#include "PastedCanvas.h"
#include "ProcessStatus.h"

#include <QImage>
#include <benchmark/benchmark.h>

namespace {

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
    return runHeadlessBenchmarks(argc, argv);
}
