#pragma once

#include "Chromafold/MeshDocument.h"
#include "Chromafold/MeshFrame.h"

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

// Where a pixel's centre lies in uv (y up).
inline Vec2 pixelUV(std::int64_t x, std::int64_t y, const MeshFrame& frame) {
    return {(double(x) + 0.5) / double(frame.width()), 1 - (double(y) + 0.5) / double(frame.height())};
}
