#include "Chromafold/GL/RenderPathChoice.h"

#include <algorithm>
#include <variant>

namespace {

// Passes whose CPU path takes longer than the driver does, new working textures and all: several
// times longer for watercolor and the progressive blur, a little longer for chromatic aberration.
bool isCostlyOnTheCpu(const MeshEffect& effect) {
    return std::holds_alternative<Watercolor>(effect) || std::holds_alternative<ProgressiveBlur>(effect) ||
           std::holds_alternative<ChromaticAberration>(effect);
}

} // namespace

bool isSoftwareGLRenderer(const QString& glRenderer) {
    for (const char* name : {"llvmpipe", "softpipe", "swrast"}) {
        if (glRenderer.contains(QLatin1String(name), Qt::CaseInsensitive)) {
            return true;
        }
    }
    return false;
}

bool softwareGLRendersFaster(const MeshDocument& document, std::int64_t width, std::int64_t height,
                             std::int64_t poolBudget) {
    // A bare surface is one pass either way: the driver's fixed cost for a render outweighs its
    // quicker pass below about a million pixels (960x540 or less on the CPU path, 1280x720 even).
    constexpr std::int64_t surfaceCrossover = 1280 * 720;
    if (document.effects.empty()) {
        return width * height > surfaceCrossover;
    }
    // A render takes two 16-bit working textures and the 8-bit picture it reads back.
    constexpr std::int64_t workingBytesPerPixel = 2 * 8 + 4;
    return width * height * workingBytesPerPixel <= poolBudget ||
           std::any_of(document.effects.begin(), document.effects.end(), isCostlyOnTheCpu);
}
