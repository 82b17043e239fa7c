#include "Rendering/Caches/IdleMemoryRelease.h"

#include <algorithm>

IdleMemoryRelease::IdleMemoryRelease(std::function<bool()> working, std::function<void()> release,
                                     const ViewTimerFactory& timers)
    : m_working(std::move(working)), m_release(std::move(release)), m_timer(timers(false)),
      m_sinceRelease(timers(false)) {
    m_timer->timeout = [this] { due(); };
    m_sinceRelease->timeout = [this] { m_delay = delayMilliseconds; };
}

void IdleMemoryRelease::noteWork(bool repeats) {
    if (!repeats) {
        // A slider's memory goes back as soon as ever.
        m_delay = delayMilliseconds;
    } else if (m_sinceRelease->isActive()) {
        m_delay = std::min(2 * m_delay, longestDelayMilliseconds);
    }
    m_sinceRelease->stop();
    m_timer->start(m_delay);
}

void IdleMemoryRelease::noteLateWork() {
    // A release that is due still comes, for what the work on the document leaves later.
    due();
}

void IdleMemoryRelease::due() {
    if (m_working && m_working()) {
        // What the work in progress holds is what its next step needs.
        m_timer->start(m_delay);
        return;
    }
    m_release();
    m_sinceRelease->start(m_delay);
}
