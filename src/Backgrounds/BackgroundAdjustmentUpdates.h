#pragma once

#include "Platform/ViewTimer.h"

#include <functional>
#include <memory>

// Coalesces a slider's document writes to at most one per 1/30 s: the first write of a burst runs
// at once, later ones replace each other and the newest runs on the next tick; a tick with nothing
// to run stops the timer, so the next write runs at once again. Main thread only.
class BackgroundAdjustmentUpdates {
public:
    static constexpr int intervalMilliseconds = 33;

    explicit BackgroundAdjustmentUpdates(const ViewTimerFactory& timers = qtViewTimers());

    void schedule(std::function<void()> write);
    // Runs the pending write, if any; with none, goes idle.
    void flush();
    // Drops the pending write and stops.
    void cancel();
    // Runs the pending write now and stops.
    void finish();
    bool isRunning() const { return m_timer->isActive(); }

private:
    std::unique_ptr<ViewTimer> m_timer;
    std::function<void()> m_pending;
};
