#pragma once

#include "Document/Document/CanvasSettings.h"

#include <QImage>
#include <QPainter>
#include <QRectF>
#include <QSizeF>
#include <optional>

struct BackgroundPreset;
class PresetBackgroundView;

// Draws the background kinds preset, image, blurred and saved (solid: a fill of solidColor;
// transparent: nothing) into the rectangle (0, 0, settings.size) of the painter's current
// coordinates, which are canvas points. `sourceImage` is the canvas's first screenshot (for
// blurred backdrops; may be null). `renderSize` is the size in points a preset is rendered at
// (absent: settings.size). `pixelScale` is device pixels per canvas point of the target, so that
// presets and blurs are made at the target's density. Renders synchronously (exports need it)
// unless `onScreen` is given: presets then show what that view has ready and finish off the GUI
// thread.
//
// Wherever a kind has nothing of its own to show (no picture, no screenshot, no saved gradient of
// two colours, a preset render that failed) the neutral gradient stands in. Pictures are drawn
// aspect-filled and not clipped: clipping to the canvas is the caller's.
void paintGalleryBackground(QPainter& painter, const CanvasSettings& settings, const QImage& sourceImage,
                            std::optional<QSizeF> renderSize, double pixelScale,
                            PresetBackgroundView* onScreen = nullptr);

// The preset a canvas shows: the one its presetID names, else the default, with the canvas's
// adjustments applied.
BackgroundPreset canvasPreset(const CanvasSettings& settings);
// The library preset the settings name, else the default, without adjustments.
const BackgroundPreset& canvasBasePreset(const CanvasSettings& settings);

// The three neutral greys from the top-left to the bottom-right corner of the rectangle.
void paintNeutralGradient(QPainter& painter, const QRectF& rect);

// The saved gradient's colours, evenly spaced, along its angle through the rectangle's centre
// (0 degrees left to right, 90 top to bottom). False, with nothing drawn, when fewer than two of
// its colours parse.
bool paintSavedGradient(QPainter& painter, const SavedGradient& gradient, const QRectF& rect);

// The colours of the saved gradient's hex texts that parse, in order.
QList<QColor> savedGradientColors(const SavedGradient& gradient);
