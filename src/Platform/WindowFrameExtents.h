#pragma once

#include <QImage>
#include <QMargins>
#include <QtGlobal>

// The margins a client-side decorated X11 window keeps around its frame for the shadow it draws
// (GTK's `_GTK_FRAME_EXTENTS`: left, right, top, bottom in device pixels); none for other windows,
// off X11, or when the display does not answer.
QMargins windowFrameExtents(quint32 windowID);

// A capture of such a window without those margins; the picture unchanged when they leave nothing.
QImage withoutFrameExtents(const QImage& windowPicture, const QMargins& extents);
