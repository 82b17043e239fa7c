#pragma once

#include "Platform/ViewTimer.h"

#include <QPoint>
#include <QPointF>
#include <functional>
#include <memory>

// The sideways motion of the quick-share card: a press, scroll or swipe begins an interaction that
// moves the card's window horizontally from where it stood (`home`); letting go either flings the
// window off the screen (then `dismiss`) or springs it back home (then `interactionChanged(false)`).
// The vertical position never changes. Frames come from a repeating timer at 120 per second and
// are placed by the time read from the clock, so a late frame never slows the motion down.
class ThumbnailMotion {
public:
    // The window the motion moves, seen through its frame origin, width and opacity.
    struct Window {
        std::function<QPoint()> origin;
        std::function<void(QPoint)> moveTo;
        std::function<int()> width;
        std::function<void(double)> setOpacity;
    };
    // Seconds on a steady clock.
    using Clock = std::function<double()>;

    enum class Kind { settle, slideOut };
    // One closing animation: from the offset at release to `target`, over `duration` seconds.
    struct Animation {
        Kind kind = Kind::settle;
        double from = 0;
        double target = 0;
        double duration = 0;
    };

    static constexpr double framesPerSecond = 120;
    static constexpr double settleDuration = 0.48;
    static constexpr double slideDuration = 0.24;
    static constexpr double reducedMotionDuration = 0.12;

    // `reduceMotion` is asked at every release; with it on the window does not move during the
    // animation and only fades (slide out) or jumps home at its end (settle).
    ThumbnailMotion(Window window, Clock clock, ViewTimerFactory timers, std::function<bool()> reduceMotion);
    ~ThumbnailMotion();
    ThumbnailMotion(const ThumbnailMotion&) = delete;
    ThumbnailMotion& operator=(const ThumbnailMotion&) = delete;

    // Stops a running animation where it is; a new interaction keeps the home of the one it interrupts.
    void begin();
    // Only during an interaction: the window stands `x` points right of home.
    void track(double x);
    // Letting go with `velocity` points per second (positive to the right). `settleOnly`: always home.
    void end(double velocity, bool settleOnly);
    // Stops everything without a callback.
    void stop();

    bool isActive() const { return m_isActive; }
    double offset() const { return m_offset; }

    // Called when a slide out has finished. The motion may be destroyed from inside this call.
    std::function<void()> dismiss;
    // True when an interaction begins, false when a settle has finished.
    std::function<void(bool)> interactionChanged;

    // What a release does: projected = offset + 0.18 s × velocity; beyond 0.3 × width (strictly) the
    // window slides out 1.25 widths further that way, else it settles home.
    static Animation animationFor(double offset, double velocity, bool settleOnly, double width,
                                  bool reduceMotion);
    // The share of the way from `from` to `target` at time fraction t (0...1): ease-out cubic for a
    // slide, a damped spring that overshoots home and swings back for a settle.
    static double easedFraction(Kind kind, double t);

private:
    void tick();

    Window m_window;
    Clock m_clock;
    std::function<bool()> m_reduceMotion;
    std::unique_ptr<ViewTimer> m_timer;
    QPointF m_home;
    double m_offset = 0;
    bool m_isActive = false;
    Animation m_animation;
    bool m_animationReduced = false;
    double m_start = 0;
};
