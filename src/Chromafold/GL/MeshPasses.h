#pragma once

#include "Chromafold/MeshDocument.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// What the GPU renderer runs for a document: the fragment entry of each full-screen pass and the
// bytes of its uniform block. The blocks follow the std140 layout of the shader's blocks byte for
// byte (little-endian 32-bit floats and ints), so they are built and checked without a GPU.
using ParameterBlock = std::vector<std::uint8_t>;

struct PassDescription {
    std::string fragment;
    ParameterBlock parameters;
    // "#define NAME value" lines compiled in ahead of the source: what the parameters switch on or
    // off, so the program holds only the code that runs. Empty for most passes.
    std::string defines;

    friend bool operator==(const PassDescription&, const PassDescription&) = default;
};

namespace MeshPasses {

inline constexpr std::size_t backdropParamsSize = 160;
inline constexpr std::size_t studioParamsSize = 224;
inline constexpr std::size_t effectParamsSize = 80;
inline constexpr std::size_t glassParamsSize = 80;

// The backdrop's block: gradient direction and half length, then the first eight stops as
// (position, r, g, b), the unused slots filled with the last stop. A solid backdrop is one stop.
ParameterBlock backdropParameters(const MeshBackdrop& backdrop, float width, float height);
ParameterBlock studioParameters(const StudioEffects& studio, float width, float height);

// A pass that reads only its own pixel (exposure and contrast, colour balance, film grain) can
// run at the end of the pass before it, in the same program: the name of its step function
// there, or nothing for a pass that reads its neighbours. A pass takes up to maxTailSteps.
inline constexpr std::size_t maxTailSteps = 4;
inline constexpr std::size_t tailParamsSize = 16 + maxTailSteps * 16;
std::string_view tailStepName(const PassDescription& pass);
// The block of a pass's steps (resolution, then each step's vector a) and the lines that select
// their functions.
ParameterBlock tailParameters(float width, float height, const std::vector<const PassDescription*>& steps);
std::string tailDefines(const std::vector<const PassDescription*>& steps);

// The passes of one effect in order: one for most, two for the progressive blur (along x, then
// along y). None for an effect whose numbers the CPU renderer would not run either (not finite,
// glass without cells or with a non-positive index of refraction): it leaves the picture as it is.
std::vector<PassDescription> effectPass(const MeshEffect& effect, float width, float height);

} // namespace MeshPasses
