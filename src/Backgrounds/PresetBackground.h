#pragma once

#include "Backgrounds/BackgroundPreset.h"

#include <QImage>
#include <QPainter>
#include <QSize>
#include <QSizeF>

// Drawing a preset background on the spot, for renders that cannot wait (exports, off-screen
// canvas renders). Pictures come from BackgroundRenderCache::shared().

// The pixel size a preset is rendered at to fill a frame of `size` points with a picture of the
// proportions of `renderSize`, at `pixelScale` device pixels per point: a whole multiple of
// renderSize giving at least one pixel per device pixel, so zooming makes few distinct sizes; the
// longer side is capped at 4096.
QSize presetTargetPixelSize(QSizeF size, QSizeF renderSize, double pixelScale);

// The pixel size a view on screen shows a preset at: presetTargetPixelSize while the frame is at
// least as large in device pixels as the render size, else (a canvas zoomed out) a fraction of the
// render size just large enough for one pixel per device pixel, the fraction a power of 2^(1/4) so
// that zooming makes few distinct sizes. A large canvas seen whole thus holds a picture of the
// view's size rather than of the canvas's; exports keep presetTargetPixelSize.
QSize presetShownPixelSize(QSizeF size, QSizeF renderSize, double pixelScale);

// Draws the preset filling (0, 0, size), aspect-filled and clipped to that frame, rendered on the
// calling thread when the cache misses. False, with nothing drawn, when the render failed.
bool paintPresetBackground(QPainter& painter, const BackgroundPreset& preset, QSizeF size, QSizeF renderSize,
                           double pixelScale);

// Draws a preset picture aspect-filled into (0, 0, size), clipped to that frame.
void drawPresetPicture(QPainter& painter, const QImage& picture, QSizeF size);
