#include "Chromafold/ParallelRows.h"

#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>

void parallelRows(std::int64_t rows, const std::function<void(std::int64_t first, std::int64_t end)>& band) {
    if (rows <= 0) {
        return;
    }
    tbb::parallel_for(
        tbb::blocked_range<std::int64_t>(0, rows),
        [&](const tbb::blocked_range<std::int64_t>& range) { band(range.begin(), range.end()); });
}

void startParallelWorkers() {
    // Work for more threads than there are asks the pool for all of them; the work itself is none.
    tbb::parallel_for(0, 1024, [](int) {});
}
