#pragma once

#include "Platform/DesktopWindowList.h"

#include <QList>
#include <QRect>
#include <QSize>
#include <QString>
#include <QtGlobal>
#include <optional>

// What the capture picker offers and answers, without its windows. Rectangles are in the desktop's
// logical coordinates (the union of the screens' geometries), origin top-left, y down.

enum class PickerMode { window, display };

// The picked target: one window (its X11 id) or one display (its output name, which the capture
// looks up again when it runs, so a display unplugged meanwhile is never mistaken for another).
struct CaptureTarget {
    enum class Kind { window, display };
    Kind kind = Kind::window;
    quint32 windowID = 0;
    QString screenName;

    friend bool operator==(const CaptureTarget&, const CaptureTarget&) = default;
};

// A window the picker offers.
struct PickableWindow {
    quint32 id = 0;
    QRect frame;
    QString owner;
    QString title;
    qint64 pid = 0;

    friend bool operator==(const PickableWindow&, const PickableWindow&) = default;
};

// The two lines of the label beside the outlined target.
struct CaptureLabel {
    QString title;
    QString subtitle;

    friend bool operator==(const CaptureLabel&, const CaptureLabel&) = default;
};

// Windows smaller than this in either direction are not offered.
inline constexpr int smallestPickableSide = 40;

// The windows worth offering, front to back as given: visible, not part of the desktop, at least
// 40 × 40, not `excludedIDs` (the picker's own panels) and, when given, not of `excludedPID`.
QList<PickableWindow> pickableWindows(const QList<DesktopWindowInfo>& windows,
                                      std::optional<qint64> excludedPID, const QList<quint32>& excludedIDs);
// The front-most window containing the point.
std::optional<PickableWindow> windowAt(const QList<PickableWindow>& windows, const QPoint& point);

// "Inbox" over "Mail · 1281 × 800"; the owner over the size when the title is empty or the owner's;
// "Window" when there is neither.
CaptureLabel windowLabel(const PickableWindow& window);
// The display's name over its size in pixels.
CaptureLabel displayLabel(const QString& name, const QSize& pixelSize);

// The screen that shows a target's label: the one holding the point just inside the middle of its
// bottom edge, else the one it overlaps most; nothing without screens.
std::optional<QRect> labelScreenFrame(const QRect& target, const QList<QRect>& screens);

// Where the label box of `boxSize` goes for a target `target` on a screen `screen`: centred 10
// points below the target, or inside it 10 points above its bottom edge when there is no room, and
// always 10 points inside the screen's edges.
QRect labelBox(const QRect& target, const QRect& screen, const QSize& boxSize);
