#pragma once

// Whether the desktop blends windows with what lies under them. An X server without a compositing
// manager (a bare window manager, Xvfb) shows a translucent window's clear parts as black; such
// windows are then cut to their shape instead. Read anew at every call; Wayland always composites.
bool desktopComposites();
