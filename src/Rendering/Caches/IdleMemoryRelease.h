#pragma once

#include "Platform/ViewTimer.h"

#include <functional>
#include <memory>

// Gives back the memory that work leaves behind once the work has stopped: `release` runs when
// nothing was noted for delayMilliseconds, never while `working` says work is still going on (a
// slider held down); the wait then starts again. Work that leaves nothing to give back need not
// be noted. Edits of the elements that come back within the wait after a release (arrow presses a
// few seconds apart) take again what the release handed back, the refaults on top: the next wait is
// then twice as long, up to longestDelayMilliseconds, and short again once a wait after a release
// passes without work or other work (a slider) comes. Main thread.
class IdleMemoryRelease {
public:
    static constexpr int delayMilliseconds = 5000;
    static constexpr int longestDelayMilliseconds = 40000;

    IdleMemoryRelease(std::function<bool()> working, std::function<void()> release,
                      const ViewTimerFactory& timers = qtViewTimers());

    // Work happened now: the release follows delay() after the last of it. `repeats` marks an edit of
    // the elements, which a person repeats at a steady pace.
    void noteWork(bool repeats = false);
    // Work that ran aside ended now (a render asked for when the last change rested): what it
    // leaves goes at once, without waiting for the release that may be due, unless work is going on
    // (then the release follows as after noteWork).
    void noteLateWork();
    bool isPending() const { return m_timer->isActive(); }
    // The wait from the last work to the release, as it now stands.
    int delay() const { return m_delay; }

private:
    void due();

    std::function<bool()> m_working;
    std::function<void()> m_release;
    std::unique_ptr<ViewTimer> m_timer;
    // Runs for the wait after a release: work noted meanwhile came back soon.
    std::unique_ptr<ViewTimer> m_sinceRelease;
    int m_delay = delayMilliseconds;
};
