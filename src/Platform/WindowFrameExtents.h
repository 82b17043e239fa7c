#pragma once

#include <QImage>
#include <QMargins>
#include <QtGlobal>

// The margins a client-side decorated X11 window keeps around its frame for the shadow it draws
// (GTK's `_GTK_FRAME_EXTENTS`: left, right, top, bottom in device pixels); none for other windows,
// off X11, or when the display does not answer.
QMargins windowFrameExtents(quint32 windowID);

// Whether the margins can be a shadow around a window of that size: none negative, and each at most
// a quarter of the window's width (left, right) or height (top, bottom).
bool looksLikeShadow(const QSize& window, const QMargins& extents);

// A capture of such a window without those margins; the picture whole when they do not look like a
// shadow.
QImage withoutFrameExtents(const QImage& windowPicture, const QMargins& extents);
