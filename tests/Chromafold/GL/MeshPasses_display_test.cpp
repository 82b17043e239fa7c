// The parameter blocks of the GPU passes, byte for byte; no GPU needed.
#include "Chromafold/GL/MeshPasses.h"

#include <QString>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>
#include <numbers>

namespace {

// Goes through memcpy because the block is raw bytes: reading it through a float pointer would
// break the aliasing rules. The offset counts bytes, and offset + 4 must lie within the block, so
// tests assert the block's size before reading far into it.
float floatAt(const ParameterBlock& block, std::size_t offset) {
    float value = 0;
    std::memcpy(&value, block.data() + offset, 4);
    return value;
}

// The integer twin of floatAt. Counts and enum values are stored as 32-bit integers, and the same
// bytes read as a float would give a meaningless tiny number.
std::int32_t intAt(const ParameterBlock& block, std::size_t offset) {
    std::int32_t value = 0;
    std::memcpy(&value, block.data() + offset, 4);
    return value;
}

// Stop i sits at i / 10 and has the grey i / 10, so the number found in a slot tells which stop it
// came from: 0.7 is the eighth. The angle is 0, and a test that needs another one sets it
// afterwards.
LinearBackdrop greyStops(int count) {
    LinearBackdrop backdrop;
    backdrop.angle = 0;
    for (int i = 0; i < count; ++i) {
        const double grey = i / 10.0;
        backdrop.stops.push_back({i / 10.0, RGB{grey, grey, grey}});
    }
    return backdrop;
}

} // namespace

TEST(MeshPasses, BackdropBlockHoldsDirectionAndTheFirstEightStops) {
    // Nine stops are one more than the block has slots for, which shows the cut at eight.
    const ParameterBlock nine = MeshPasses::backdropParameters(greyStops(9), 640, 400);
    // An assertion that ends the test, since the reads below would run past the end of a shorter
    // block.
    ASSERT_EQ(nine.size(), MeshPasses::backdropParamsSize);
    EXPECT_EQ(floatAt(nine, 0), 640);
    EXPECT_EQ(floatAt(nine, 4), 400);
    EXPECT_EQ(floatAt(nine, 8), 0);   // sin 0
    EXPECT_EQ(floatAt(nine, 12), -1); // -cos 0
    // The values tested here fit half of |sin| + |cos| of the angle: 0.5 at 0 degrees, and 0.7071
    // at 45 degrees further down.
    EXPECT_EQ(floatAt(nine, 16), 0.5f);
    EXPECT_EQ(intAt(nine, 20), 8);
    EXPECT_EQ(floatAt(nine, 24), 0);
    EXPECT_EQ(floatAt(nine, 28), 0);
    EXPECT_EQ(floatAt(nine, 32 + 7 * 16), 0.7f); // the eighth stop; the ninth is dropped

    // Two stops fill slots 0 and 1. Slot 1, at byte 32 + 16 = 48, is the last real stop and
    // therefore the pattern for slots 2 to 7.
    const ParameterBlock one = MeshPasses::backdropParameters(greyStops(2), 10, 10);
    EXPECT_EQ(intAt(one, 20), 2);
    for (int slot = 2; slot < 8; ++slot) { // unused slots repeat the last stop
        EXPECT_EQ(std::memcmp(one.data() + 32 + 16, one.data() + 32 + slot * 16, 16), 0) << slot;
    }

    // An empty list still goes out with a count of 1, so the program has a stop to read: black at
    // position 0.
    const ParameterBlock none = MeshPasses::backdropParameters(LinearBackdrop{30, {}}, 10, 10);
    EXPECT_EQ(intAt(none, 20), 1);
    // Bytes 32 to 159 are the eight slots of 16 bytes, each a position followed by red, green and
    // blue.
    for (std::size_t offset = 32; offset < 160; offset += 4) {
        EXPECT_EQ(floatAt(none, offset), 0) << offset; // black at 0
    }

    LinearBackdrop diagonal = greyStops(2);
    diagonal.angle = 45;
    const ParameterBlock turned = MeshPasses::backdropParameters(diagonal, 10, 10);
    // Compared with a few units of rounding allowed, because the sine of a converted angle and the
    // square root of 0.5 may differ in their last bits.
    EXPECT_FLOAT_EQ(floatAt(turned, 8), float(std::sqrt(0.5)));
    EXPECT_FLOAT_EQ(floatAt(turned, 12), -float(std::sqrt(0.5)));
    EXPECT_FLOAT_EQ(floatAt(turned, 16), float(std::sqrt(0.5)));
}

// A solid colour uses the same block as a gradient: one stop, with the direction values of angle
// 0.
TEST(MeshPasses, SolidBackdropIsOneStop) {
    const ParameterBlock block = MeshPasses::backdropParameters(SolidBackdrop{RGB{0.25, 0.5, 0.75}}, 10, 20);
    EXPECT_EQ(intAt(block, 20), 1);
    EXPECT_EQ(floatAt(block, 8), 0);
    EXPECT_EQ(floatAt(block, 12), -1);
    EXPECT_EQ(floatAt(block, 16), 0.5f);
    // The colour must stand in all eight slots, not just the counted one. Red is 4 bytes into a
    // slot and blue 12, after the position.
    for (int slot = 0; slot < 8; ++slot) {
        EXPECT_EQ(floatAt(block, 32 + slot * 16 + 4), 0.25f);
        EXPECT_EQ(floatAt(block, 32 + slot * 16 + 12), 0.75f);
    }
}

TEST(MeshPasses, StudioBlockLayout) {
    StudioEffects studio;
    studio.glow = 0.2;
    studio.patternType = StudioPattern::hex;
    studio.patternColor = "not a colour";
    // Six glows against room for four. The x of each is 0.1 * i, which identifies it in the block,
    // and the second alone has radius 0.
    for (int i = 0; i < 6; ++i) {
        studio.backdropGlows.push_back({0.1 * i, 0.2, i == 1 ? 0.0 : 0.5, 0.7, "#ff0000"});
    }
    const ParameterBlock block = MeshPasses::studioParameters(studio, 320, 200);
    ASSERT_EQ(block.size(), MeshPasses::studioParamsSize);
    EXPECT_EQ(floatAt(block, 0), 320);
    EXPECT_EQ(floatAt(block, 8), 0.2f);
    // Offsets 12 to 44 are checked against fields this test leaves at their defaults, apart from
    // the pattern type at 32.
    EXPECT_EQ(floatAt(block, 12), 0.08f);
    EXPECT_EQ(floatAt(block, 16), 1.5f);
    EXPECT_EQ(floatAt(block, 24), 1.0f);
    // The pattern goes out as its enum value; counted from none = 0, hex is 11.
    EXPECT_EQ(intAt(block, 32), 11);
    EXPECT_EQ(floatAt(block, 36), 24);
    EXPECT_EQ(floatAt(block, 44), 0.08f);
    EXPECT_EQ(floatAt(block, 48), 0); // unreadable colour: black
    EXPECT_EQ(floatAt(block, 60), 1);
    EXPECT_EQ(intAt(block, 64), 4);                 // only the first four spots
    // The spots start at byte 96 with 16 bytes each and the radius 8 bytes in, so the second
    // spot's radius is at 96 + 16 + 8 = 120.
    EXPECT_EQ(floatAt(block, 96 + 16 + 8), 0.001f); // radius 0 goes out as 0.001
    EXPECT_EQ(floatAt(block, 96 + 3 * 16), 0.3f);
    // The colours are a second array from byte 160, in the same order as the spots, so index 3 is
    // again the fourth glow.
    EXPECT_EQ(floatAt(block, 160 + 3 * 16), 1);      // red
    // The glow's 0.7 is not multiplied into the alpha of its colour.
    EXPECT_EQ(floatAt(block, 160 + 3 * 16 + 12), 1); // alpha
    // The gap between the count at 64 and the spots at 96 has to be zero, so that equal settings
    // give equal bytes.
    for (std::size_t offset = 68; offset < 96; offset += 4) {
        EXPECT_EQ(floatAt(block, offset), 0) << offset;
    }
}

TEST(MeshPasses, EffectsAndTheirPasses) {
    // Returns an empty description when there is no pass, because EXPECT_EQ lets the function go
    // on and front() of an empty vector is undefined. An ASSERT cannot be used in a lambda that
    // returns a value.
    const auto only = [](const MeshEffect& effect) {
        const std::vector<PassDescription> passes = MeshPasses::effectPass(effect, 100, 50);
        EXPECT_EQ(passes.size(), 1u);
        return passes.empty() ? PassDescription{} : passes.front();
    };
    const PassDescription exposure = only(ExposureContrast{1, 0.25});
    EXPECT_EQ(exposure.fragment, "exposureContrastFragment");
    ASSERT_EQ(exposure.parameters.size(), MeshPasses::effectParamsSize);
    EXPECT_EQ(floatAt(exposure.parameters, 0), 100);
    EXPECT_EQ(floatAt(exposure.parameters, 4), 50);
    // Exposure is sent as the factor 2^exposure: 1 gives 2, and -1 below gives 0.5.
    EXPECT_EQ(floatAt(exposure.parameters, 16), 2);
    EXPECT_EQ(floatAt(exposure.parameters, 20), 0.25f);
    EXPECT_EQ(floatAt(only(ExposureContrast{-1, 0}).parameters, 16), 0.5f);
    // The amount is given in thousandths: 5 becomes 0.005.
    EXPECT_EQ(floatAt(only(ChromaticAberration{5}).parameters, 16), 0.005f);
    EXPECT_EQ(only(FilmGrain{0.5, 2}).fragment, "filmGrainFragment");
    EXPECT_EQ(floatAt(only(ColorBalance{0.1, 0.2, 0.3}).parameters, 24), 0.3f);
    EXPECT_EQ(only(Watercolor{1, 2, 3}).fragment, "watercolorFragment");
    EXPECT_EQ(only(StudioEffects{}).parameters.size(), MeshPasses::studioParamsSize);

    GlassEffect glass;
    glass.shape = GlassEffect::Shape::grid;
    glass.angle = 90;
    const PassDescription glassPass = only(glass);
    EXPECT_EQ(glassPass.fragment, "glassFragment");
    ASSERT_EQ(glassPass.parameters.size(), MeshPasses::glassParamsSize);
    EXPECT_EQ(intAt(glassPass.parameters, 8), 1);
    EXPECT_EQ(floatAt(glassPass.parameters, 12), 15);
    // Degrees in the document become radians in the block: 90 becomes pi / 2.
    EXPECT_FLOAT_EQ(floatAt(glassPass.parameters, 20), float(std::numbers::pi / 2));
    EXPECT_EQ(floatAt(glassPass.parameters, 28), 0.5f); // edge is carried along
    EXPECT_EQ(floatAt(glassPass.parameters, 48), 0.15f);
    // The turn and the footprint of a pixel across the strips, worked out once per pass.
    EXPECT_NEAR(floatAt(glassPass.parameters, 52), 0, 1e-7);
    // The sine of 90 degrees comes out as exactly 1, while the cosine before it stems from a
    // rounded pi / 2 and is only close to 0, hence its tolerance.
    EXPECT_EQ(floatAt(glassPass.parameters, 56), 1);
    // At 90 degrees the strips are counted along the height, so one pixel covers 15 cells / 50
    // pixels = 0.3 of a cell.
    EXPECT_FLOAT_EQ(floatAt(glassPass.parameters, 60), 15.0f / 50);
}

// The switches compiled into the glass and studio programs follow the CPU passes' thresholds.
TEST(MeshPasses, SwitchedOffWorkIsLeftOutOfTheProgram) {
    // at(0) throws when an effect has no pass, which fails the test instead of reading past an
    // empty vector.
    const auto defines = [](const MeshEffect& effect) {
        return MeshPasses::effectPass(effect, 100, 50).at(0).defines;
    };
    using Shape = GlassEffect::Shape;
    const GlassEffect strips;
    // The same 0.01 switches aberration on (24 samples) and leaves fresnel off, so both thresholds
    // are tried at their edge.
    const GlassEffect dispersed{.aberration = 0.01, .fresnel = 0.01};
    // Frost brings its own rounds and lowers the samples in each: 3 rounds of 12 here, 4 rounds of
    // 8 at full frost, against 24 samples without frost.
    const GlassEffect frosted{.aberration = 0.01, .fresnel = 0.01, .frost = 0.5};
    const GlassEffect heavyFrost{.aberration = 0.01, .fresnel = 0.01, .frost = 1};
    // Each value is just too small to count: frost 0.0099 gives no rounds, bevel 0.001 no bevel
    // and radius 0 no rounding.
    const GlassEffect flatGrid{.shape = Shape::grid, .frost = 0.0099, .bevel = 0.001, .cornerRadius = 0};
    const struct {
        GlassEffect glass;
        const char* expected;
    } glassCases[] = {
        {strips, "GRID 0|ROUNDED 1|BEVEL 1|SAMPLES 1|FROST_ROUNDS 0|FRESNEL 1|"},
        {dispersed, "GRID 0|ROUNDED 1|BEVEL 1|SAMPLES 24|FROST_ROUNDS 0|FRESNEL 0|"},
        {frosted, "GRID 0|ROUNDED 1|BEVEL 1|SAMPLES 12|FROST_ROUNDS 3|FRESNEL 0|"},
        {heavyFrost, "GRID 0|ROUNDED 1|BEVEL 1|SAMPLES 8|FROST_ROUNDS 4|FRESNEL 0|"},
        {flatGrid, "GRID 1|ROUNDED 0|BEVEL 0|SAMPLES 1|FROST_ROUNDS 0|FRESNEL 1|"},
    };
    for (const auto& [glass, expected] : glassCases) {
        // One line a define, "GLASS_" left out: "GRID 0|ROUNDED 1|…".
        const QString text = QString::fromStdString(defines(glass))
                                 .remove(QStringLiteral("#define GLASS_"))
                                 .replace(QLatin1Char('\n'), QLatin1Char('|'));
        EXPECT_EQ(text.toStdString(), expected);
    }

    StudioEffects plain;
    EXPECT_EQ(defines(plain), "#define STUDIO_SPLIT 0\n#define STUDIO_GLOWS 0\n#define STUDIO_PATTERN 0\n");
    StudioEffects busy;
    busy.chromaticAberration = 0.002;
    // Six glows compile to 4, the same limit as in the parameter block.
    busy.backdropGlows.resize(6);
    busy.patternType = StudioPattern::hex;
    EXPECT_EQ(defines(busy), "#define STUDIO_SPLIT 1\n#define STUDIO_GLOWS 4\n#define STUDIO_PATTERN 11\n");
    busy.patternOpacity = 0.001; // too faint to draw
    EXPECT_NE(defines(busy).find("STUDIO_PATTERN 0\n"), std::string::npos);
    EXPECT_EQ(defines(ExposureContrast{1, 0}), "");
}

TEST(MeshPasses, ProgressiveBlurIsTwoPassesWithTheLineTurnedUp) {
    const std::vector<PassDescription> passes =
        MeshPasses::effectPass(ProgressiveBlur{{0.1, 0.2}, {0.9, 0.6}, 3, 30, 2}, 64, 32);
    ASSERT_EQ(passes.size(), 2u);
    EXPECT_EQ(passes[0].fragment, "progressiveBlurFragment");
    EXPECT_EQ(passes[1].fragment, "progressiveBlurFragment");
    EXPECT_EQ(floatAt(passes[0].parameters, 16), 0.1f);
    // The document's y runs down and the pass's runs up, so y goes out as 1 - y: 0.2 becomes 0.8,
    // and the end's 0.6 becomes 0.4.
    EXPECT_EQ(floatAt(passes[0].parameters, 20), 0.8f);
    EXPECT_EQ(floatAt(passes[0].parameters, 28), 0.4f);
    EXPECT_EQ(floatAt(passes[0].parameters, 40), 2);
    EXPECT_EQ(floatAt(passes[0].parameters, 44), 0);
    EXPECT_EQ(floatAt(passes[1].parameters, 44), 1);
    // The second pass's direction is overwritten with the first's, after which the whole blocks
    // must be equal. This also catches differences in bytes that no other line reads.
    ParameterBlock second = passes[1].parameters;
    std::memcpy(second.data() + 44, passes[0].parameters.data() + 44, 4);
    EXPECT_EQ(second, passes[0].parameters); // only the direction differs
}

TEST(MeshPasses, EffectsTheCpuWouldNotRunHaveNoPasses) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    GlassEffect noCells;
    noCells.cells = 0;
    GlassEffect noRefraction;
    noRefraction.ior = 0;
    StudioEffects badGlow;
    badGlow.backdropGlows.push_back({0, 0, nan, 1, "#fff"});
    // Each effect has a single unusable value: a NaN, no cells, or a refraction index of 0. The
    // answer must be an empty list, not a pass with that value in its block.
    for (const MeshEffect& effect :
         std::vector<MeshEffect>{ExposureContrast{nan, 0}, noCells, noRefraction, badGlow,
                                 ProgressiveBlur{{0, 0}, {1, 1}, 1, 1, nan}}) {
        EXPECT_TRUE(MeshPasses::effectPass(effect, 10, 10).empty()) << effect.index();
    }
}
