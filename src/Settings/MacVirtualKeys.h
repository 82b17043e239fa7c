#pragma once

#include <QtGlobal>

// The physical key at the position that a macOS virtual key code names (US ANSI positions), as an
// X keycode (evdev code plus 8). The command catalogue's default keys are written in those codes;
// this one table turns them into the positions Vistrola stores. 0 for a code with no key here.
quint32 keyCodeForMacVirtualKey(int macVirtualKey);
