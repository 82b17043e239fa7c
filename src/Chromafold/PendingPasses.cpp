/*
 * Each pass here ignores its effect's numbers and returns a copy of the source, so size and values
 * come through unchanged and the caller's own frame is not touched.
 */
#include "Chromafold/EffectPasses.h"

// Passes not written yet leave the picture as it is.
MeshFrame applyStudio(const StudioEffects&, const MeshFrame& source) {
    return source;
}
MeshFrame applyChromaticAberration(const ChromaticAberration&, const MeshFrame& source) {
    return source;
}
MeshFrame applyFilmGrain(const FilmGrain&, const MeshFrame& source) {
    return source;
}
MeshFrame applyGlass(const GlassEffect&, const MeshFrame& source) {
    return source;
}
MeshFrame applyWatercolor(const Watercolor&, const MeshFrame& source) {
    return source;
}
MeshFrame applyProgressiveBlur(const ProgressiveBlur&, const MeshFrame& source) {
    return source;
}
