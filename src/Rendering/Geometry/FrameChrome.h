#pragma once

#include "Document/Element/FrameGeometry.h"

#include <QRectF>
#include <QString>
#include <optional>

// Frame measures (scale, insets, content rectangle, outer size) live with the frame presets in
// Document/Element/FrameGeometry.h; drawing adds only what the chrome shows.

// The browser tab's title from its address: the host of a web address, the text before the first
// "/" otherwise, "New Tab" for nothing.
QString browserTabTitle(const QString& address);

// The phone's island in an element of that outer size: centred, just below the screen's top edge,
// at the frame scale, made smaller on a narrow phone so that it stays within the screen's status
// bar (the top eighth of the screen's width) instead of covering the app beneath.
QRectF phoneIslandRect(QSizeF outer);
inline constexpr double phoneStatusBarShare = 0.12;

// The browser's one tab in its tab row, after the window buttons and shortened to end a margin
// before the frame's right edge; nothing when less than a readable stub would be left.
std::optional<QRectF> browserTabRect(QSizeF outer);
