#pragma once

class QWidget;

// Short fades of the editor's floating chrome (the size badge, the fit button, the background
// popover): 0.14 s, easing out. When the desktop asks for less motion they show and hide at once.
namespace ChromeFade {

constexpr int milliseconds = 140;

// Whether chrome changes at once: VISTROLA_REDUCE_MOTION set to anything but "0", or KDE's
// animation speed set to instant. Read anew at every call.
bool reduceMotion();
// Shows the widget, fading it in from clear; one already shown stays as it is.
void show(QWidget& widget);
// Fades the widget out and then hides it.
void hide(QWidget& widget);

} // namespace ChromeFade
