#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>

// Runs band(first, end) over [0, rows) split into bands of rows spread over all cores, each band
// at least minimumRows long (but the last). Each row is in exactly one band; bands must not depend
// on each other's results.
void parallelRows(std::int64_t rows, const std::function<void(std::int64_t first, std::int64_t end)>& band,
                  std::int64_t minimumRows = 1);

// Has the shared worker threads started now rather than by the first parallel work, which would
// otherwise wait for them: a short program calls this while it waits for something else.
void startParallelWorkers();

// How many rows of `rowLength` values one parallel task takes: enough that a small picture is done
// in one task on the calling thread, since waking other threads costs more than a few thousand
// pixels of work (a canvas of many small pictures blurs hundreds of small shadows a frame).
inline int rowsPerTask(int rowLength) {
    constexpr int valuesPerTask = 16 * 1024;
    return std::max(1, valuesPerTask / std::max(1, rowLength));
}
