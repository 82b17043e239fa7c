#pragma once

#include <QList>
#include <QRect>
#include <QString>
#include <QtGlobal>

// One window as the desktop lists it.
struct DesktopWindowInfo {
    quint32 id = 0;
    // In the desktop's logical coordinates, origin top-left.
    QRect frame;
    QString owner; // the program's name (WM_CLASS); empty when unknown
    QString title; // empty when unknown
    qint64 pid = 0;
    // Desktop backgrounds, panels, menus, tooltips and notifications.
    bool isDesktopElement = false;
    bool isVisible = true;
};

// The desktop's top-level windows front to back, read from the X server: the window manager's
// stacking list where there is one, else the root window's mapped children (no window manager).
// Empty where there is no X11 display (Wayland gives programs no window list).
QList<DesktopWindowInfo> listDesktopWindows();
