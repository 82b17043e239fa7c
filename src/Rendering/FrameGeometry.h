#pragma once

#include "Document/FrameGeometry.h"

#include <QString>

// Frame measures (scale, insets, content rectangle, outer size) live with the frame presets in
// Document/FrameGeometry.h; drawing adds only what the chrome shows.

// The browser tab's title from its address: the host of a web address, the text before the first
// "/" otherwise, "New Tab" for nothing.
QString browserTabTitle(const QString& address);
