/*
 * Turns backdrops and effects into what the fragment shaders take: byte blocks with values at
 * fixed offsets, and #define text that selects a shader variant. effectPass() maps one effect to
 * its passes in drawing order. The tail functions fold several simple passes into one:
 * tailStepName() tells which can join, tailParameters() gathers their values and tailDefines()
 * names their steps. No GL call is made here. The offsets and define names are a contract with the
 * shaders, so both sides must change together.
 */
#include "Chromafold/GL/MeshPasses.h"

#include "Chromafold/MeshRenderer.h"
#include "Chromafold/RGB.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <numbers>
#include <type_traits>

static_assert(std::endian::native == std::endian::little,
              "parameter blocks are written in the host's byte order");

namespace {

// Starts as all zeros, so gaps and fields left out read as 0. An offset plus the four bytes of its
// value must stay within the size given.
class BlockWriter {
public:
    explicit BlockWriter(std::size_t size) : m_bytes(size, 0) {}

    // Narrows to the four-byte float that the blocks hold.
    void putFloat(std::size_t offset, double value) { put(offset, float(value)); }
    void putInt(std::size_t offset, std::int32_t value) { put(offset, value); }
    // Packs the values without gaps: three values from offset 16 land at 16, 20 and 24.
    void putFloats(std::size_t offset, std::initializer_list<double> values) {
        for (double value : values) {
            putFloat(offset, value);
            offset += 4;
        }
    }
    // Moves the bytes out, so the writer is finished after this.
    ParameterBlock take() { return std::move(m_bytes); }

private:
    template <typename T> void put(std::size_t offset, T value) {
        std::memcpy(m_bytes.data() + offset, &value, sizeof value);
    }
    ParameterBlock m_bytes;
};

// resolution, _pad, a, b, c, d
ParameterBlock effectParameters(float width, float height, std::initializer_list<double> a,
                                std::initializer_list<double> b = {}) {
    // The vector a takes bytes 16 to 31 and b bytes 32 to 47, so each may have at most four
    // values: a fifth in a would land in b. The vectors c and d stay zero.
    BlockWriter block(MeshPasses::effectParamsSize);
    block.putFloats(0, {width, height});
    block.putFloats(16, a);
    block.putFloats(32, b);
    return block.take();
}

ParameterBlock glassParameters(const GlassEffect& glass, float width, float height) {
    BlockWriter block(MeshPasses::glassParamsSize);
    block.putFloats(0, {width, height});
    block.putInt(8, glass.shape == GlassEffect::Shape::grid ? 1 : 0);
    const double theta = glass.angle * std::numbers::pi / 180;
    const double aspect = double(width) / double(height);
    // How far the cell pattern advances over one pixel, both axes added. For 40 cells at 1600 x
    // 800 and angle 0 it is 40 * 2 / 1600 = 0.05; at 90 degrees it is 40 / 800, again 0.05.
    const double footprint =
        glass.cells * (std::abs(aspect * std::cos(theta)) / width + std::abs(std::sin(theta)) / height);
    // Thirteen floats in a row, filling bytes 12 to 63. The angle goes in as radians, with its
    // cosine and sine worked out once here.
    block.putFloats(12, {glass.cells, glass.distortion, theta, glass.aberration, glass.edge, glass.ior,
                         glass.fresnel, glass.frost, glass.bevel, glass.cornerRadius, std::cos(theta),
                         std::sin(theta), footprint});
    return block.take();
}

std::string define(const char* name, int value) {
    return std::string("#define ") + name + " " + std::to_string(value) + "\n";
}

// The same thresholds as the CPU pass, in double precision as there.
std::string glassDefines(const GlassEffect& glass) {
    // Without aberration one sample is enough. With it, frost 0 gives 24, 0.5 gives 12 and 2 gives
    // 8. At exactly 0.01 frost there are still 24 samples, but already 3 frost rounds.
    const int samples = glass.aberration < 0.01 ? 1 : (glass.frost <= 0.01 ? 24 : (glass.frost < 1 ? 12 : 8));
    const int frostRounds = glass.frost < 0.01 ? 0 : (glass.frost < 1 ? 3 : 4);
    return define("GLASS_GRID", glass.shape == GlassEffect::Shape::grid ? 1 : 0) +
           define("GLASS_ROUNDED", glass.cornerRadius > 0.001 ? 1 : 0) +
           define("GLASS_BEVEL", glass.bevel > 0.001 ? 1 : 0) + define("GLASS_SAMPLES", samples) +
           define("GLASS_FROST_ROUNDS", frostRounds) + define("GLASS_FRESNEL", glass.fresnel > 0.01 ? 1 : 0);
}

// A pattern too faint to see is defined as 0, the same as none. The glow count is capped at 4, as
// in studioParameters().
std::string studioDefines(const StudioEffects& studio) {
    const bool drawsPattern = studio.patternType != StudioPattern::none && studio.patternOpacity > 0.001;
    return define("STUDIO_SPLIT", studio.chromaticAberration > 0.001 ? 1 : 0) +
           define("STUDIO_GLOWS", int(std::min<std::size_t>(studio.backdropGlows.size(), 4))) +
           define("STUDIO_PATTERN", drawsPattern ? int(studio.patternType) : 0);
}

} // namespace

namespace MeshPasses {

// A solid colour becomes a gradient with a single stop, so one block layout serves both kinds.
ParameterBlock backdropParameters(const MeshBackdrop& backdrop, float width, float height) {
    struct Stop {
        double position;
        RGB color;
    };
    std::vector<Stop> stops;
    double dirX = 0;
    double dirY = -1;
    double halfLength = 0.5;
    if (const auto* linear = std::get_if<LinearBackdrop>(&backdrop)) {
        const double a = linear->angle * std::numbers::pi / 180;
        // Angle 0 points to (0, -1) and 90 degrees to (1, 0). Half the length is 0.5 for both and
        // about 0.707 at 45 degrees, where the line has to reach the corners of the unit square.
        dirX = std::sin(a);
        dirY = -std::cos(a);
        halfLength = 0.5 * std::abs(std::sin(a)) + 0.5 * std::abs(std::cos(a));
        for (const GradientStop& stop : linear->stops) {
            if (stops.size() == LinearBackdrop::maxStops) {
                break;
            }
            stops.push_back({stop.position, stop.color});
        }
        // At least one stop must exist: the filling loop below takes stops.size() - 1, which would
        // wrap around at zero.
        if (stops.empty()) {
            stops.push_back({0, RGB{}});
        }
    } else {
        stops.push_back({0, std::get<SolidBackdrop>(backdrop).color});
    }
    BlockWriter block(backdropParamsSize);
    block.putFloats(0, {width, height, dirX, dirY, halfLength});
    block.putInt(20, std::int32_t(stops.size()));
    // Slots past the last stop repeat it: with two stops, the slot at byte 64 and those after it
    // equal the second. The true count stands at byte 20.
    for (std::size_t i = 0; i < LinearBackdrop::maxStops; ++i) {
        const Stop& stop = stops[std::min(i, stops.size() - 1)];
        block.putFloats(32 + i * 16, {stop.position, stop.color.r, stop.color.g, stop.color.b});
    }
    return block.take();
}

ParameterBlock studioParameters(const StudioEffects& studio, float width, float height) {
    BlockWriter block(studioParamsSize);
    // Eight floats fill bytes 0 to 31, and the pattern's type, an integer, follows at 32.
    block.putFloats(0, {width, height, studio.glow, studio.grain, studio.grainSize, studio.vignette,
                        studio.saturation, studio.chromaticAberration});
    block.putInt(32, std::int32_t(studio.patternType));
    block.putFloats(36, {studio.patternSize, studio.patternOpacity, studio.patternThickness});
    const RGB patternColor = RGB::fromHex(studio.patternColor);
    block.putFloats(48, {patternColor.r, patternColor.g, patternColor.b, 1});
    const std::size_t glowCount = std::min<std::size_t>(studio.backdropGlows.size(), 4);
    block.putInt(64, std::int32_t(glowCount));
    for (std::size_t i = 0; i < glowCount; ++i) {
        const BackdropGlow& glow = studio.backdropGlows[i];
        const RGB color = RGB::fromHex(glow.color);
        // Four glows of 16 bytes run from 96 up to 160, where their colours start, so a fifth
        // would overwrite the first colour. The radius is kept above zero.
        block.putFloats(96 + i * 16, {glow.x, glow.y, std::max(glow.radius, 0.001), glow.intensity});
        block.putFloats(160 + i * 16, {color.r, color.g, color.b, 1});
    }
    return block.take();
}

// An empty name means that the pass cannot join the tail. The three named here keep their values
// in the vector a alone.
std::string_view tailStepName(const PassDescription& pass) {
    if (pass.fragment == "exposureContrastFragment") {
        return "exposureContrast";
    }
    if (pass.fragment == "colorBalanceFragment") {
        return "colorBalance";
    }
    if (pass.fragment == "filmGrainFragment") {
        return "filmGrainStep";
    }
    return {};
}

// Each step needs a block of at least 32 bytes. Steps beyond maxTailSteps are left out, here and
// in tailDefines() alike, so that values and names stay paired.
ParameterBlock tailParameters(float width, float height, const std::vector<const PassDescription*>& steps) {
    BlockWriter block(tailParamsSize);
    block.putFloats(0, {width, height});
    ParameterBlock bytes = block.take();
    for (std::size_t i = 0; i < std::min(steps.size(), maxTailSteps); ++i) {
        // The vector a of an effect block, bytes 16...31.
        std::memcpy(bytes.data() + 16 + i * 16, steps[i]->parameters.data() + 16, 16);
    }
    return bytes;
}

// For one exposure pass this gives TAIL_STEPS 1 and TAIL_STEP_0 exposureContrast. An empty list
// gives no text at all, not a count of 0.
std::string tailDefines(const std::vector<const PassDescription*>& steps) {
    if (steps.empty()) {
        return {};
    }
    std::string text = define("TAIL_STEPS", int(std::min(steps.size(), maxTailSteps)));
    for (std::size_t i = 0; i < std::min(steps.size(), maxTailSteps); ++i) {
        text += "#define TAIL_STEP_" + std::to_string(i) + " " + std::string(tailStepName(*steps[i])) + "\n";
    }
    return text;
}

// Empty for an effect that is not runnable, so it adds no pass.
std::vector<PassDescription> effectPass(const MeshEffect& effect, float width, float height) {
    if (!MeshRenderer::isRunnable(effect)) {
        return {};
    }
    return std::visit(
        [&](const auto& e) -> std::vector<PassDescription> {
            using T = std::decay_t<decltype(e)>;
            if constexpr (std::is_same_v<T, StudioEffects>) {
                return {{"studioFragment", studioParameters(e, width, height), studioDefines(e)}};
            } else if constexpr (std::is_same_v<T, ChromaticAberration>) {
                // An offset of 5 is passed as 0.005.
                return {
                    {"chromaticAberrationFragment", effectParameters(width, height, {e.offset / 1000}), {}}};
            } else if constexpr (std::is_same_v<T, FilmGrain>) {
                return {{"filmGrainFragment", effectParameters(width, height, {e.intensity, e.size}), {}}};
            } else if constexpr (std::is_same_v<T, ExposureContrast>) {
                // The exposure becomes a factor here, once per pass: 1 gives 2 and -1 gives 0.5.
                return {{"exposureContrastFragment",
                         effectParameters(width, height, {std::pow(2.0, e.exposure), e.contrast}),
                         {}}};
            } else if constexpr (std::is_same_v<T, ColorBalance>) {
                return {{"colorBalanceFragment",
                         effectParameters(width, height, {e.cyanRed, e.magentaGreen, e.yellowBlue}),
                         {}}};
            } else if constexpr (std::is_same_v<T, GlassEffect>) {
                return {{"glassFragment", glassParameters(e, width, height), glassDefines(e)}};
            } else if constexpr (std::is_same_v<T, Watercolor>) {
                return {{"watercolorFragment",
                         effectParameters(width, height, {e.edgeIntensity, e.colorBleed, e.paperTexture}),
                         {}}};
            } else {
                // This branch takes whatever type is left, so a new effect needs its own branch
                // above. The y axis is flipped: 0.2 becomes 0.8. The blur is two passes of one
                // shader, told apart by the last value, 0 and then 1.
                const std::initializer_list<double> line = {e.start.x, 1 - e.start.y, e.end.x, 1 - e.end.y};
                return {{"progressiveBlurFragment",
                         effectParameters(width, height, line, {e.startBlur, e.endBlur, e.quality, 0}),
                         {}},
                        {"progressiveBlurFragment",
                         effectParameters(width, height, line, {e.startBlur, e.endBlur, e.quality, 1}),
                         {}}};
            }
        },
        effect);
}

} // namespace MeshPasses
