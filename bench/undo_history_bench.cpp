// The undo history of a large canvas as a person fills it: a canvas of 1000 or 5000 elements as a
// paste leaves them, then as many steps as the history keeps, each one small edit (a move of one
// element) after the step that records it. Reports the heap the history holds an element (the
// allocator's bytes in use, the canvas itself subtracted) and the CPU time of one step, the
// recording and the edit together (the edit is where a history that copies the canvas pays).
#include "Document/Document/CanvasDocument.h"
#include "HeadlessBenchmarks.h"
#include "PastedCanvas.h"
#include "ProcessStatus.h"

#include <benchmark/benchmark.h>
#include <malloc.h>

namespace {

double heapInUseMiB() {
    const struct mallinfo2 heap = mallinfo2();
    return double(heap.uordblks + heap.hblkhd) / (1 << 20);
}

void BM_UndoHistory(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        CanvasDocument document;
        document.setElements(pastedCanvas(count));
        QList<QUuid> ids;
        for (const CanvasElement& element : document.elements()) {
            ids.append(element.id);
        }
        const double canvasMiB = heapInUseMiB();
        double cpu = 0;
        for (int step = 0; step < CanvasDocument::undoLimit; ++step) {
            const double before = threadCpuMilliseconds();
            document.recordUndo(QStringLiteral("Move"));
            document.updateElement(ids[(step * 7919) % count],
                                   [](CanvasElement& e) { e.position += QPointF(1, 0); });
            cpu += threadCpuMilliseconds() - before;
        }
        const double historyMiB = heapInUseMiB() - canvasMiB;
        state.counters["history_KiB_per_element"] = historyMiB * 1024 / count;
        state.counters["history_MiB"] = historyMiB;
        state.counters["cpu_ms_per_step"] = cpu / CanvasDocument::undoLimit;
        std::printf("%d elements, %d steps: the history holds %.1f MiB (%.2f KiB an element); a step costs "
                    "%.3f ms of CPU\n",
                    count, CanvasDocument::undoLimit, historyMiB, historyMiB * 1024 / count,
                    cpu / CanvasDocument::undoLimit);
    }
}

} // namespace

BENCHMARK(BM_UndoHistory)->Arg(1000)->Arg(5000)->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    return runHeadlessBenchmarks(argc, argv);
}
