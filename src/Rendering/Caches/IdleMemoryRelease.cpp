#include "Rendering/Caches/IdleMemoryRelease.h"

IdleMemoryRelease::IdleMemoryRelease(std::function<bool()> working, std::function<void()> release,
                                     const ViewTimerFactory& timers)
    : m_working(std::move(working)), m_release(std::move(release)), m_timer(timers(false)) {
    m_timer->timeout = [this] { due(); };
}

void IdleMemoryRelease::noteWork() {
    m_timer->start(delayMilliseconds);
}

void IdleMemoryRelease::noteLateWork() {
    // A release that is due still comes, for what the work on the document leaves later.
    due();
}

void IdleMemoryRelease::due() {
    if (m_working && m_working()) {
        // What the work in progress holds is what its next step needs.
        m_timer->start(delayMilliseconds);
        return;
    }
    m_release();
}
