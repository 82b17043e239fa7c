#pragma once

#include <QByteArray>
#include <chrono>
#include <cstdint>
#include <vector>

// The processors the calling process may run on, the idle time the system counted for each
// (`/proc/stat`, in its clock ticks) and the processor time the process itself used, at one moment.
struct ProcessorSample {
    std::vector<std::int64_t> idleTicks; // one per processor the process may run on
    std::chrono::nanoseconds ownTime{};
    std::chrono::steady_clock::time_point at;
};

// Reads the idle ticks of the processors in `allowed` (by number) from the text of `/proc/stat`.
std::vector<std::int64_t> idleTicksOf(const QByteArray& procStat, const std::vector<int>& allowed);

ProcessorSample sampleProcessors();

// How many of the process's processors no other process used between `before` and `after`: the
// idle ones and the share this process used itself, rounded to the nearest whole processor.
// `ticksPerSecond` is the system's clock tick rate for `/proc/stat`.
int processorsLeftToUs(const ProcessorSample& before, const ProcessorSample& after, long ticksPerSecond);

// Samples over `window` (the calling thread sleeps meanwhile) and counts as processorsLeftToUs does.
int processorsLeftToUsOver(std::chrono::milliseconds window);
