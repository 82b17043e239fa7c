#pragma once

#include <functional>
#include <memory>

// A timer for the background views' debounces, throttles and idle releases. The views take a
// factory so that tests can step time by hand instead of waiting for it.
class ViewTimer {
public:
    virtual ~ViewTimer() = default;
    // (Re)starts the timer: after `milliseconds` it calls `timeout`, and again every period when
    // repeating. Starting a running timer restarts its wait.
    virtual void start(int milliseconds) = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;

    std::function<void()> timeout;
};

using ViewTimerFactory = std::function<std::unique_ptr<ViewTimer>(bool repeating)>;

// Timers on the Qt event loop of the calling thread (they keep firing while a mouse button is down).
ViewTimerFactory qtViewTimers();
