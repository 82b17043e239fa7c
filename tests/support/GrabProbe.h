#pragma once

// What a person can tell of the test's X server without changing it: whether some program has taken
// over the pointer or the keyboard (a picker waiting for the user), and whether a drag is under way.
// Each call is a client of its own on $DISPLAY, so it sees grabs held by windows of this process too.
bool pointerIsGrabbed();
bool keyboardIsGrabbed();
// Whether some client owns the selection of that name (a tray owns "_NET_SYSTEM_TRAY_S0").
bool selectionIsOwned(const char* name);
// Whether a drag source has claimed the drag-and-drop selection of the display, as every drag does
// when it starts. The claim outlives the drag: only the first drag on a display shows here.
bool dragIsUnderWay();
