#pragma once

#include <QEasingCurve>
#include <optional>

// The program's motion and touch cues, all of which give way when the desktop asks for less motion.
namespace MotionCues {

struct Animation {
    QEasingCurve curve;
    int milliseconds = 0;
};

// The desktop's wish for less motion (Platform/ReduceMotion.h).
bool reduceMotion();

// The hover and appear animation: a 0.14 s ease-out, or none (change at once) with reduced motion.
std::optional<Animation> hoverAnimation();

// The style bar's change of context: a 0.12 s ease-out, or none with reduced motion.
std::optional<Animation> styleBarAnimation();

// The zoom to fit: a 0.18 s ease-out, or none (the fit lands at once) with reduced motion.
std::optional<Animation> fitAnimation();

// The settle of a selection dropped after a drag: a short spring, or a plain ease-out with
// reduced motion.
Animation settleAnimation();

// Trackpad cues. Linux desktops have no haptic trackpads, so these only count what would play.
void levelChangeHaptic();
void alignmentHaptic();
int levelChangeHapticCount();
int alignmentHapticCount();

} // namespace MotionCues
