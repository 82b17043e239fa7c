#pragma once

#include "Platform/MotionCues.h"

class QWidget;

// Fades of the editor's floating chrome (the size badge, the fit button, the background popover)
// and of the warnings in the shortcut settings, with the editor's appear animation
// (MotionCues::hoverAnimation); when the desktop asks for less motion they show and hide at once.
namespace ChromeFade {

// Shows the widget, fading it in from clear; one already shown stays as it is.
void show(QWidget& widget);
// Fades the widget out and then hides it.
void hide(QWidget& widget);
// The same with a motion of the caller's; none shows or hides at once.
void show(QWidget& widget, const std::optional<MotionCues::Animation>& motion);
void hide(QWidget& widget, const std::optional<MotionCues::Animation>& motion);

} // namespace ChromeFade
