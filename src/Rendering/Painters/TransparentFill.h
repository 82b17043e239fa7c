#pragma once

#include <QImage>
#include <QSize>

// Clears a picture to transparent with its rows spread over all cores, so that a large new
// picture's pages are first touched in parallel rather than one after another on this thread.
void fillTransparent(QImage& image);

// A new premultiplied ARGB picture, all transparent, in memory the system hands out already
// zeroed: no pass clears it, and the pages nothing draws on are never written. Its pixels are
// its own (a copy that is changed detaches as with any picture), but converting it to another
// format makes a new buffer instead of working in place. Null when the memory is not there.
QImage newTransparentImage(QSize size);
