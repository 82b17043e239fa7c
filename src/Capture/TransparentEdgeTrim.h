#pragma once

#include <QImage>
#include <QRect>
#include <optional>

// Crops a screenshot to the pixels that show something, so shadows and transparent margins do not
// arrive on the canvas as empty borders. A pixel counts when its alpha is 9 or more.

// The picture cut to those pixels, keeping its device pixel ratio; the picture itself when it has no
// alpha channel, no such pixel, or is already tight.
QImage trimTransparentEdges(const QImage& picture);

// The bounds of the pixels with alpha of 9 or more, top-left origin; nothing when the picture has no
// alpha channel or no such pixel.
std::optional<QRect> opaquePixelBounds(const QImage& picture);
