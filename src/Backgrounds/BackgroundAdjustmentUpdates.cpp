/*
 * Holds one pending write and a timer. With values 10, 11 and 12 inside one interval, 10 is
 * written at once, 11 is replaced and 12 is written on the tick.
 */
#include "Backgrounds/BackgroundAdjustmentUpdates.h"

#include <utility>

BackgroundAdjustmentUpdates::BackgroundAdjustmentUpdates(const ViewTimerFactory& timers)
    : m_timer(timers(true)) {
    m_timer->timeout = [this] { flush(); };
}

void BackgroundAdjustmentUpdates::schedule(std::function<void()> write) {
    m_pending = std::move(write);
    if (m_timer->isActive()) {
        return;
    }
    flush();
    m_timer->start(intervalMilliseconds);
}

void BackgroundAdjustmentUpdates::flush() {
    // Emptied before the write runs, so the same write cannot run again on the next tick.
    std::function<void()> write = std::exchange(m_pending, nullptr);
    if (write) {
        write();
    } else {
        cancel();
    }
}

void BackgroundAdjustmentUpdates::cancel() {
    m_timer->stop();
    m_pending = nullptr;
}

void BackgroundAdjustmentUpdates::finish() {
    std::function<void()> write = std::exchange(m_pending, nullptr);
    cancel();
    if (write) {
        write();
    }
}
