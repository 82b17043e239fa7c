/*
 * Decides whether motion is reduced and hands out easing curves and durations to match. The
 * setting is read afresh on each request: a non-empty environment variable settles it, otherwise
 * the KDE configuration does. The hover, style bar and fit cues are none under reduced motion, so
 * their callers need a path without animation. The haptic functions just count their calls, and
 * skip the count under reduced motion.
 */
#include "Editor/View/MotionCues.h"

#include <QSettings>
#include <QStandardPaths>

namespace MotionCues {

namespace {

int levelChanges = 0;
int alignments = 0;

bool kdeAnimationsOff() {
    const QString path =
        QStandardPaths::locate(QStandardPaths::GenericConfigLocation, QStringLiteral("kdeglobals"));
    if (path.isEmpty())
        return false;
    const QSettings kde(path, QSettings::IniFormat);
    bool ok = false;
    const double factor = kde.value(QStringLiteral("KDE/AnimationDurationFactor")).toDouble(&ok);
    // A missing or unreadable entry also converts to 0, so without the ok test it would count as
    // animations off.
    return ok && factor == 0;
}

} // namespace

bool reduceMotion() {
    const QByteArray wanted = qgetenv("VISTROLA_REDUCE_MOTION");
    if (!wanted.isEmpty())
        return wanted != "0";
    return kdeAnimationsOff();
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

Animation settleAnimation() {
    // OutBack runs past its target and returns; reduced motion keeps the duration but takes a
    // curve without the overshoot.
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
