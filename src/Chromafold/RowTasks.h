#pragma once

#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>

// tbb::parallel_for over `range`, except that a range of one task runs on the calling thread at
// once: handing it to the pool wakes the workers for nothing, and a canvas of thousands of small
// shadows would pay that thousands of times a frame.
template <typename Body> void forRowTasks(const tbb::blocked_range<int>& range, const Body& body) {
    if (!range.is_divisible()) {
        if (!range.empty()) {
            body(range);
        }
        return;
    }
    tbb::parallel_for(range, body);
}
