#pragma once

#include "Chromafold/MeshDocument.h"
#include "Chromafold/MeshFrame.h"

#include <cmath>
#include <span>

// The CPU kernels of the post effects. Each reads the source frame only and returns a new frame
// of the same size; parameters are finite (MeshRenderer::apply checks them first).
MeshFrame applyStudio(const StudioEffects& effect, const MeshFrame& source);
MeshFrame applyChromaticAberration(const ChromaticAberration& effect, const MeshFrame& source);
MeshFrame applyFilmGrain(const FilmGrain& effect, const MeshFrame& source);
MeshFrame applyExposureContrast(const ExposureContrast& effect, const MeshFrame& source);
MeshFrame applyColorBalance(const ColorBalance& effect, const MeshFrame& source);
MeshFrame applyGlass(const GlassEffect& effect, const MeshFrame& source);
MeshFrame applyWatercolor(const Watercolor& effect, const MeshFrame& source);
MeshFrame applyProgressiveBlur(const ProgressiveBlur& effect, const MeshFrame& source);

// The passes that read each pixel alone, run in place over the frame.
// The grain of a frame that holds rows [firstRow, firstRow + frame.height()) of a picture
// pictureHeight rows high (by default the whole picture).
void addFilmGrain(const FilmGrain& effect, MeshFrame& frame, std::int64_t firstRow = 0,
                  std::int64_t pictureHeight = -1);
void adjustExposureContrast(const ExposureContrast& effect, MeshFrame& frame);
void adjustColorBalance(const ColorBalance& effect, MeshFrame& frame);

// Exposure and contrast, and colour balance: curves of each channel alone.
bool isToneAdjustment(const MeshEffect& effect);
// A run of tone adjustments, in order, as one pass that reads and writes each pixel once: the same
// floats as the passes one after another. Every effect must be a tone adjustment.
void adjustTones(std::span<const MeshEffect> effects, MeshFrame& frame);

// The two passes that leave their results unclamped still never hand on a NaN.
inline Vec3 withoutNaN(Vec3 c) {
    return {std::isnan(c.x) ? 0 : c.x, std::isnan(c.y) ? 0 : c.y, std::isnan(c.z) ? 0 : c.z};
}

// Where a pixel's centre lies in uv (y up).
inline Vec2 pixelUV(std::int64_t x, std::int64_t y, const MeshFrame& frame) {
    return {(double(x) + 0.5) / double(frame.width()), 1 - (double(y) + 0.5) / double(frame.height())};
}
