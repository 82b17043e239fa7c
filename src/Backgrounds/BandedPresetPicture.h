#pragma once

#include "Backgrounds/BackgroundPreset.h"

#include <QPainter>
#include <QSize>
#include <QSizeF>
#include <cstdint>

// Draws the preset's picture of `pixels` as drawPresetPicture draws the whole picture (aspect-filled
// into (0, 0, size), clipped to that frame), but renders and draws it a band of rows at a time, so
// that only a band is ever held: a large export then needs memory for its own picture and a band,
// not for a second picture of the background and the CPU renderer's float frame of it. The pixels
// are those of the whole picture drawn at once, but for a level of rounding where bands meet.
//
// False, with nothing drawn, where it cannot draw so: an effect that reads neighbouring pixels, a
// GPU renderer that would render the picture (its pixels differ a little from the CPU's), a painter
// that is turned or sheared, or a render that fails.
// `bandPixels` is about how many pixels of the preset's picture one band holds.
bool drawPresetPictureInBands(QPainter& painter, const BackgroundPreset& preset, QSize pixels, QSizeF size,
                              std::int64_t bandPixels = std::int64_t(1) << 20);
