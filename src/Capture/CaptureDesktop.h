#pragma once

#include "Capture/CapturePicking.h"

#include <QImage>
#include <QRect>
#include <QString>
#include <functional>
#include <optional>

// What the capture flow needs of the desktop besides the screenshot program: the application's own
// windows, the screens, the target picker, the countdown, the permission card, alerts and the
// editor window. The application implements it with windows; tests pass a fake.
class CaptureDesktop {
public:
    virtual ~CaptureDesktop() = default;

    // Hides the application's titled windows (never its panels) and keeps them, front to back;
    // returns how many were hidden.
    virtual int hideAppWindows() = 0;
    // Orders the kept windows front again, back-most first, and forgets them. With `makeKey` the
    // front-most one is then activated (the capture gave nothing).
    virtual void restoreWindows(bool makeKey) = 0;

    virtual int screenCount() const = 0;
    // Whether this desktop lists its windows for the picker (X11). Elsewhere the screenshot program
    // lets the user choose, and screen captures take every display.
    virtual bool canPickTargets() const = 0;
    // Opens the picker; `completion` is called later, exactly once, with the target or nothing.
    virtual void presentPicker(PickerMode mode, bool excludeOwnApp,
                               std::function<void(std::optional<CaptureTarget>)> completion) = 0;
    // A display's place on the desktop in device pixels; nothing when no display has that name now.
    virtual std::optional<QRect> screenGeometry(const QString& screenName) const = 0;

    // Shows the countdown with this many seconds left (again on each tick), over the screen under
    // the pointer; hideCountdown takes it away.
    virtual void showCountdown(int remaining) = 0;
    virtual void hideCountdown() = 0;

    // The desktop refused the screenshot: the card says where to allow it.
    virtual void showPermissionCard() = 0;
    // A modal warning.
    virtual void alert(const QString& message, const QString& details) = 0;
    // Brings the editor window forward on a later turn of the event loop, opening it when closed.
    virtual void showEditorWindow() = 0;
};

// Where captures for the quick-share destination go: the quick-share panel.
class QuickShareSink {
public:
    virtual ~QuickShareSink() = default;
    virtual void show(const QImage& picture) = 0;
    virtual void dismiss() = 0;
    // What the panel's delete button does with the capture it shows.
    virtual void setDeleteCapture(std::function<void()> action) = 0;
};
