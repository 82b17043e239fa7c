#pragma once

class QWindow;

// Brings a window of ours to the front and gives it the keyboard because the user asked for it
// elsewhere (started Vistrola again, chose Open Editor in the tray). On X11 the window manager is
// asked as a pager asks it (_NET_ACTIVE_WINDOW from a user's tool), which its focus-stealing
// prevention lets through; without a window manager the focus is set directly. Wayland desktops
// decide through the activation token the launching start passed on (Qt uses it).
void activateWindowOnRequest(QWindow* window);
