#pragma once

#include "Document/FrameGeometry.h" // frameScale

#include <QMarginsF>
#include <QRectF>
#include <QSizeF>
#include <QString>

// Chrome thickness of a device or browser frame in points at the reference width of 720 points;
// the side value applies to the left and the right edge alike.
struct FrameChrome {
    double top = 0;
    double side = 0;
    double bottom = 0;
};

// Chrome insets (left, top, right, bottom) of an element of the given outer width.
QMarginsF frameInsets(const FrameChrome& chrome, double width);

// The picture's rectangle inside an element of the given outer size, in element-local points;
// never narrower or lower than a point.
QRectF framedContentRect(const FrameChrome& chrome, const QSizeF& outerSize);

// The outer size whose content rectangle has the given size (the inverse of framedContentRect).
QSizeF frameSizeForContent(const FrameChrome& chrome, const QSizeF& contentSize);

// The browser tab's title from its address: the host of a web address, the text before the first
// "/" otherwise, "New Tab" for nothing.
QString browserTabTitle(const QString& address);
