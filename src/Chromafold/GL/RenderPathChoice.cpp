#include "Chromafold/GL/RenderPathChoice.h"

#include <type_traits>
#include <variant>

namespace {

// Milliseconds a million pixels take each path, as measured with llvmpipe on two cores of a busy
// machine for the shipped presets (a bare surface, film grain, glass and grain, watercolor) and
// for a lattice with each other pass. Both paths spread their pixels over the cores alike; the
// driver's start below does not, so with more cores it weighs somewhat more than counted here.
struct Cost {
    double cpu = 0;
    double driver = 0;
};

constexpr Cost surfaceCost{9, 16};

Cost passCost(const MeshEffect& effect) {
    return std::visit(
        [](const auto& pass) -> Cost {
            using Pass = std::decay_t<decltype(pass)>;
            if constexpr (std::is_same_v<Pass, FilmGrain>) {
                return {45, 30};
            } else if constexpr (std::is_same_v<Pass, StudioEffects>) {
                return {32, 10};
            } else if constexpr (std::is_same_v<Pass, GlassEffect>) {
                return {250, 90};
            } else if constexpr (std::is_same_v<Pass, ChromaticAberration>) {
                return {300, 65};
            } else if constexpr (std::is_same_v<Pass, ProgressiveBlur>) {
                return {890, 210};
            } else if constexpr (std::is_same_v<Pass, Watercolor>) {
                return {1440, 285};
            } else {
                // Exposure and contrast, colour balance: the CPU path runs neighbouring ones as one
                // pass over the pixels, the driver makes a texture for each (more at 4K than at
                // 1080p: 7 against 4 on two cores).
                return {1.5, 5};
            }
        },
        effect);
}

// What a render costs the driver beyond its passes when no context runs: starting one (loading
// the driver the first time), and its working textures made anew (the pool goes with the context),
// per million pixels.
constexpr double firstStartMilliseconds = 130;
constexpr double startMilliseconds = 80;
constexpr double newTexturesCost = 10;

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
                             SoftwareDriverState state) {
    Cost perMegapixel = surfaceCost;
    for (const MeshEffect& effect : document.effects) {
        const Cost pass = passCost(effect);
        perMegapixel.cpu += pass.cpu;
        perMegapixel.driver += pass.driver;
    }
    const double megapixels = double(width) * double(height) / 1e6;
    double driver = perMegapixel.driver * megapixels;
    if (state != SoftwareDriverState::contextRunning) {
        driver += (state == SoftwareDriverState::notLoaded ? firstStartMilliseconds : startMilliseconds) +
                  newTexturesCost * megapixels;
    }
    return driver * 1.05 < perMegapixel.cpu * megapixels;
}
