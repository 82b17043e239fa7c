/*
 * Moves a window sideways during an interaction and, on release, chooses and plays a closing
 * animation. The calls go begin, track, end: end fixes the animation and starts the timer, and
 * tick then works out each frame from the clock and moves the window through track. m_isActive
 * gates track and end, so both do nothing before begin or after stop. A settle clears that flag
 * when it finishes, while a slide out leaves it set and hands over to dismiss.
 */
#include "Capture/ThumbnailMotion.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double projectionSeconds = 0.18;
constexpr double slideThreshold = 0.3;
constexpr double slideDistance = 1.25;

} // namespace

ThumbnailMotion::ThumbnailMotion(Window window, Clock clock, ViewTimerFactory timers,
                                 std::function<bool()> reduceMotion)
    : m_window(std::move(window)), m_clock(std::move(clock)), m_reduceMotion(std::move(reduceMotion)),
      m_timer(timers(true)) {
    m_timer->timeout = [this] { tick(); };
}

ThumbnailMotion::~ThumbnailMotion() {
    m_timer->stop();
}

ThumbnailMotion::Animation ThumbnailMotion::animationFor(double offset, double velocity, bool settleOnly,
                                                         double width, bool reduceMotion) {
    Animation animation{Kind::settle, offset, 0, settleDuration};
    if (!settleOnly) {
        // With a width of 200, an offset of 20 and a velocity of 300, projected is 20 + 54 = 74,
        // beyond 60, so the window slides to 20 + 250 = 270. At a velocity of 200 it is 56 and the
        // window settles.
        const double projected = offset + velocity * projectionSeconds;
        if (std::abs(projected) > slideThreshold * width) {
            animation.kind = Kind::slideOut;
            animation.target =
                projected >= 0 ? offset + slideDistance * width : offset - slideDistance * width;
            animation.duration = slideDuration;
        }
    }
    if (reduceMotion) {
        animation.duration = reducedMotionDuration;
    }
    return animation;
}

double ThumbnailMotion::easedFraction(Kind kind, double t) {
    t = std::clamp(t, 0.0, 1.0);
    if (kind == Kind::slideOut) {
        return 1 - std::pow(1 - t, 3);
    }
    return 1 - std::exp(-8 * t) * std::cos(10 * t);
}

void ThumbnailMotion::begin() {
    m_timer->stop();
    // During a running animation the window stands away from home, so reading its origin then
    // would make that displaced place the new home.
    if (!m_isActive) {
        m_home = m_window.origin();
    }
    m_isActive = true;
    if (interactionChanged) {
        interactionChanged(true);
    }
}

void ThumbnailMotion::track(double x) {
    if (!m_isActive) {
        return;
    }
    m_offset = x;
    m_window.moveTo(QPointF(m_home.x() + x, m_home.y()).toPoint());
}

void ThumbnailMotion::stop() {
    m_timer->stop();
    m_isActive = false;
}

void ThumbnailMotion::end(double velocity, bool settleOnly) {
    if (!m_isActive) {
        return;
    }
    // Kept for the whole animation, so a change of the setting midway cannot mix the two styles.
    m_animationReduced = m_reduceMotion && m_reduceMotion();
    m_animation = animationFor(m_offset, velocity, settleOnly, m_window.width(), m_animationReduced);
    m_start = m_clock();
    m_timer->stop();
    m_timer->start(static_cast<int>(std::lround(1000 / framesPerSecond)));
}

void ThumbnailMotion::tick() {
    const double t = std::min((m_clock() - m_start) / m_animation.duration, 1.0);
    if (!m_animationReduced) {
        const double eased = easedFraction(m_animation.kind, t);
        track(m_animation.from + (m_animation.target - m_animation.from) * eased);
    }
    const bool slide = m_animation.kind == Kind::slideOut;
    if (slide) {
        m_window.setOpacity(1 - t * t);
    }
    if (t < 1) {
        return;
    }
    m_timer->stop();
    if (slide) {
        if (dismiss) {
            // May destroy this motion: nothing is touched after it.
            dismiss();
        }
        return;
    }
    // The spring formula gives about 1.0003 at t = 1, and with reduced motion the window has not
    // moved yet, so home is set exactly here. This must come before m_isActive is cleared, or
    // track would return early.
    track(0);
    m_isActive = false;
    if (interactionChanged) {
        interactionChanged(false);
    }
}
