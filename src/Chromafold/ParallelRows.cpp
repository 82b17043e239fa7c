#include "Chromafold/ParallelRows.h"

#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>

void parallelRows(std::int64_t rows, const std::function<void(std::int64_t first, std::int64_t end)>& band,
                  std::int64_t minimumRows) {
    if (rows <= 0) {
        return;
    }
    // A range longer than the grain size is split in halves: twice the shortest band less one
    // keeps every half at least that long.
    const std::size_t grainsize = std::size_t(std::max<std::int64_t>(1, minimumRows) * 2 - 1);
    tbb::parallel_for(
        tbb::blocked_range<std::int64_t>(0, rows, grainsize),
        [&](const tbb::blocked_range<std::int64_t>& range) { band(range.begin(), range.end()); });
}

void startParallelWorkers() {
    // Work for more threads than there are asks the pool for all of them; the work itself is none.
    tbb::parallel_for(0, 1024, [](int) {});
}
