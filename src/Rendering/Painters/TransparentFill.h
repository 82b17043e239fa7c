#pragma once

#include <QImage>

// Clears a picture to transparent with its rows spread over all cores, so that a large new
// picture's pages are first touched in parallel rather than one after another on this thread.
void fillTransparent(QImage& image);
