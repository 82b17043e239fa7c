/*
 * Hands out animation curves and durations, and counts haptic cues. Each call asks for the
 * reduced-motion wish afresh, so a change of it shows at the next cue.
 */
#include "Platform/MotionCues.h"

#include "Platform/ReduceMotion.h"

namespace MotionCues {

namespace {

int levelChanges = 0;
int alignments = 0;

} // namespace

bool reduceMotion() {
    // The leading :: reaches the global function; without it this one would call itself without
    // end.
    return ::reduceMotion();
}

std::optional<Animation> hoverAnimation() {
    if (reduceMotion())
        return std::nullopt;
    return Animation{QEasingCurve(QEasingCurve::OutCubic), 140};
}

std::optional<Animation> styleBarAnimation() {
    if (reduceMotion())
        return std::nullopt;
    return Animation{QEasingCurve(QEasingCurve::OutCubic), 120};
}

std::optional<Animation> fitAnimation() {
    if (reduceMotion())
        return std::nullopt;
    return Animation{QEasingCurve(QEasingCurve::OutCubic), 180};
}

// Unlike the others this always gives an animation: reduced motion swaps only the overshooting
// curve, and the 260 ms stay.
Animation settleAnimation() {
    return Animation{QEasingCurve(reduceMotion() ? QEasingCurve::OutCubic : QEasingCurve::OutBack), 260};
}

void levelChangeHaptic() {
    if (!reduceMotion())
        ++levelChanges;
}

void alignmentHaptic() {
    if (!reduceMotion())
        ++alignments;
}

int levelChangeHapticCount() {
    return levelChanges;
}

int alignmentHapticCount() {
    return alignments;
}

} // namespace MotionCues
