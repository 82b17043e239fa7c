/*
 * Checks the colour type and the colour conversions against fixed reference values, round trips
 * and unusual input such as NaN. The single-colour conversions are compared with known numbers
 * first. The bulk Oklab conversion, which overwrites its floats in place, is then held to the
 * clamped single-colour result, and runs of it to a conversion of the whole array.
 */
#include "Chromafold/ColorMath.h"
#include "Chromafold/RGB.h"
#include "ChromafoldFixtures.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <numbers>
#include <vector>

TEST(RGB, HexTextReadsTheUsualSpellingsAndGivesBlackOtherwise) {
    const RGB orange{1.0, 136.0 / 255, 0.0};
    const RGB black{};
    // Three digits are doubled, so f80 reads as ff8800, and of eight digits the last two are
    // dropped. Blanks may surround the text, and a newline may follow it but not lead. A plus sign
    // takes up one of the six places: +12345 is the number 0x012345, which gives the channels 01,
    // 23 and 45.
    const struct {
        const char* text;
        RGB expected;
    } cases[] = {
        {"ff8800", orange},
        {"#FF8800", orange},
        {"  #ff8800\t", orange},
        {"#f80", orange},
        {"F80", orange},
        {"#ff8800cc", orange},
        {"ff8800\n", orange},
        {"\nff8800", black},
        {"ff88", black},
        {"", black},
        {"#", black},
        {"zzzzzz", black},
        {"#12345", black},
        {"+12345", {0x01 / 255.0, 0x23 / 255.0, 0x45 / 255.0}},
        {"-00000", black},
        {"-00001", black},
        {"#ff 880", black},
        {"0x1234", black},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RGB::fromHex(c.text), c.expected) << '"' << c.text << '"';
    }
}

TEST(RGB, HexOutputRoundsHalvesUpAndClampsEachChannel) {
    // The last channel is 0.5 * 255 = 127.5, which goes up to 128, hex 80. The other two are
    // clamped to ff and 00.
    EXPECT_EQ((RGB{1.2, -0.1, 0.5}).hex(), "#ff0080");
    EXPECT_EQ((RGB{notANumber, 1.0, 0.0}).hex(), "#00ff00");
    EXPECT_EQ(RGB::fromHex("#A1b2C3").hex(), "#a1b2c3");
}

TEST(RGB, ShadedRequantisesToEightBits) {
    // The channel becomes a whole level before it is scaled: 0.5 gives 128, and 128 * 1.1 = 140.8
    // rounds to 141. Scaling 0.5 directly would give 140.25 and so 140.
    EXPECT_EQ((RGB{0.5, 0.5, 0.5}).shaded(1.1), (RGB{141.0 / 255, 141.0 / 255, 141.0 / 255}));
    EXPECT_EQ((RGB{1.0, 0.2, 0.0}).shaded(2.0), (RGB{1.0, 102.0 / 255, 0.0}));
    // A negative or NaN factor ends in black and not in an invalid colour.
    EXPECT_EQ((RGB{0.5, 0.5, 0.5}).shaded(-1.0), (RGB{}));
    EXPECT_EQ((RGB{0.5, 0.5, 0.5}).shaded(notANumber), (RGB{}));
}

TEST(RGB, LuminanceOfWhiteIsOneAndOfBlackZero) {
    EXPECT_DOUBLE_EQ((RGB{1, 1, 1}).luminance(), 1.0);
    EXPECT_DOUBLE_EQ((RGB{0, 0, 0}).luminance(), 0.0);
    EXPECT_NEAR((RGB{0, 1, 0}).luminance(), 0.7152, 1e-12);
}

TEST(RGB, EqualityIsPerChannelAndNaNNeverEqual) {
    EXPECT_EQ((RGB{0.1, 0.2, 0.3}), (RGB{0.1, 0.2, 0.3}));
    EXPECT_NE((RGB{0.1, 0.2, 0.3}), (RGB{0.1, 0.2, 0.31}));
    // Both sides hold the same values, so a comparison by bytes would wrongly call them equal.
    EXPECT_NE((RGB{notANumber, 0, 0}), (RGB{notANumber, 0, 0}));
}

TEST(ColorMath, SrgbTransferMatchesTheStandardCurve) {
    // IEC 61966-2-1 reference points.
    EXPECT_NEAR(ColorMath::srgbToLinear(0.5), 0.21404114048223255, 1e-12);
    // This is the end of the straight part of the curve, where the result is 0.04045 / 12.92.
    EXPECT_NEAR(ColorMath::srgbToLinear(0.04045), 0.0031308049535603713, 1e-15);
    EXPECT_DOUBLE_EQ(ColorMath::srgbToLinear(1.0), 1.0);
    EXPECT_NEAR(ColorMath::srgbToLinear(-0.1), -0.1 / 12.92, 1e-15);
    EXPECT_NEAR(ColorMath::linearToSrgb(0.21404114048223255), 0.5, 1e-12);
    EXPECT_NEAR(ColorMath::linearToSrgb(0.0031308), 0.040449936, 1e-9);
    // The two directions differ outside 0...1: here negative light is cut to 0, while srgbToLinear
    // continues its straight part below zero. Values above 1 are kept, and NaN is passed on.
    EXPECT_EQ(ColorMath::linearToSrgb(-0.5), 0.0);
    EXPECT_GT(ColorMath::linearToSrgb(1.5), 1.0);
    EXPECT_TRUE(std::isnan(ColorMath::linearToSrgb(notANumber)));
}

TEST(ColorMath, OklabMatchesThePublishedPairs) {
    // Bjorn Ottosson's published Oklab values of the sRGB primaries and white.
    const struct {
        RGB color;
        Vec3 lab;
    } cases[] = {
        {{1, 1, 1}, {1.0, 0.0, 0.0}},
        {{1, 0, 0}, {0.627955, 0.224863, 0.125846}},
        {{0, 1, 0}, {0.866440, -0.233888, 0.179498}},
        {{0, 0, 1}, {0.452014, -0.032457, -0.311528}},
    };
    for (const auto& c : cases) {
        const Vec3 lab = ColorMath::oklab(c.color);
        expectNear(lab, c.lab, 2e-5);
        // The way back starts from the computed values, not the rounded published ones, so it can
        // be held to a tighter tolerance.
        expectNear(ColorMath::srgbFromOklab(lab), c.color.vec(), 1e-6);
    }
}

TEST(ColorMath, LchMatchesCieLabOfThePrimaries) {
    // CIE 1976 L*a*b* (D65) in cylindrical form, hue in radians.
    const double degree = std::numbers::pi / 180;
    const struct {
        RGB color;
        Vec3 lch;
    } cases[] = {
        {{1, 0, 0}, {53.2408, 104.5518, 39.9990 * degree}},
        {{0, 1, 0}, {87.7347, 119.7759, 136.0160 * degree}},
        {{0, 0, 1}, {32.2970, 133.8076, 306.2849 * degree}},
    };
    for (const auto& c : cases) {
        const Vec3 lch = ColorMath::lch(c.color);
        EXPECT_NEAR(lch.x, c.lch.x, 0.02);
        EXPECT_NEAR(lch.y, c.lch.y, 0.02);
        EXPECT_NEAR(lch.z, c.lch.z, 0.001);
        expectNear(ColorMath::srgbFromLch(lch), c.color.vec(), 1e-4);
    }
    // The hue of white is left unchecked: with almost no chroma the angle means nothing.
    const Vec3 white = ColorMath::lch({1, 1, 1});
    EXPECT_NEAR(white.x, 100.0, 1e-3);
    EXPECT_NEAR(white.y, 0.0, 1e-3);
}

TEST(ColorMath, GreysHaveNoChromaAndHuesStayInOneTurn) {
    for (double g : {0.0, 0.2, 0.5, 0.9}) {
        EXPECT_NEAR(ColorMath::lch({g, g, g}).y, 0.0, 1e-3) << g;
    }
    // The first colour is a blue, whose hue lies in the last quarter of the circle. A bare atan2
    // would give it a negative angle, so a full turn has to be added.
    for (const RGB& color : {RGB{0.1, 0.1, 0.9}, RGB{0.9, 0.1, 0.3}, RGB{0.2, 0.8, 0.1}}) {
        const double h = ColorMath::lch(color).z;
        EXPECT_GE(h, 0.0);
        EXPECT_LT(h, 2 * std::numbers::pi);
    }
}

TEST(ColorMath, LchComesBackClampedWhileOklabMayOvershoot) {
    // A chroma of 180 at lightness 60 lies far outside what sRGB can show, so the result is in
    // range only if it is clamped.
    const Vec3 fromLch = ColorMath::srgbFromLch({60, 180, 2.0});
    for (double c : {fromLch.x, fromLch.y, fromLch.z}) {
        EXPECT_GE(c, 0.0);
        EXPECT_LE(c, 1.0);
    }
    const Vec3 fromOklab = ColorMath::srgbFromOklab({0.9, 0.3, 0.2});
    EXPECT_GT(std::max({fromOklab.x, fromOklab.y, fromOklab.z}), 1.0);
}

TEST(ColorMath, Clamp01TurnsNaNIntoZero) {
    // Comparisons with NaN are false, so a clamp made of plain comparisons can let it through.
    EXPECT_EQ(ColorMath::clamp01(Vec3{notANumber, -2, 3}), (Vec3{0, 0, 1}));
    EXPECT_EQ(ColorMath::clamp01(0.25), 0.25);
}

TEST(ColorMath, TabledOklabConversionFollowsTheExactOneClamped) {
    // A sweep through the lightnesses and both opponent axes, past the gamut on every side, with
    // the knee of the transfer curve, the ends of 0...1 and NaN among the channels.
    std::vector<Vec3> labs;
    for (int l = -2; l <= 24; ++l) {
        for (int a = -8; a <= 8; ++a) {
            for (int b = -8; b <= 8; ++b) {
                labs.push_back({l / 20.0, a / 20.0, b / 20.0});
            }
        }
    }
    // With both opponent axes at zero, linear light is the cube of the lightness. The cube root
    // therefore puts this grey right where the transfer curve changes from straight to curved.
    const double knee = std::cbrt(0.0031308);
    labs.insert(labs.end(), {{knee, 0, 0}, {0, 0, 0}, {1, 0, 0}, {notANumber, 0, 0}, {0.5, notANumber, 0.1}});
    std::vector<float> pixels;
    for (const Vec3& lab : labs) {
        pixels.insert(pixels.end(), {float(lab.x), float(lab.y), float(lab.z)});
    }
    // The conversion overwrites its input. The copy also lets the exact conversion start from the
    // same rounded floats and not from the original doubles, which would add a difference of its
    // own.
    const std::vector<float> stored = pixels;
    ColorMath::srgbFromOklabClamped(pixels.data(), std::int64_t(labs.size()));
    for (std::size_t i = 0; i < labs.size(); ++i) {
        SCOPED_TRACE(i);
        const Vec3 lab{stored[i * 3], stored[i * 3 + 1], stored[i * 3 + 2]};
        expectNear({pixels[i * 3], pixels[i * 3 + 1], pixels[i * 3 + 2]},
                   ColorMath::clamp01(ColorMath::srgbFromOklab(lab)), 1e-6);
    }
    // Four pixels of three floats from the end is {0, 0, 0}, the second of the five points added
    // last. Adding points after it would shift this index.
    EXPECT_EQ(pixels[pixels.size() - 12], 0.0f); // lightness 0 is black exactly
}

TEST(ColorMath, TabledOklabConversionOfAnyRunGivesTheSameValuesAndLeavesItsNeighbours) {
    // Runs shorter and longer than the stretches the conversion works in, starting anywhere: each
    // pixel's value is the one the whole picture gives it, and the pixels beside the run are not
    // written.
    constexpr std::int64_t count = 200;
    // The three cycles of 23, 7 and 11 steps share no factor, so no two of the 200 pixels are the
    // same and a value written to the wrong place shows.
    std::vector<float> stored;
    for (std::int64_t i = 0; i < count; ++i) {
        stored.insert(stored.end(), {float(i % 23) / 20.0f - 0.05f, float(i % 7) / 10.0f - 0.3f,
                                     float(i % 11) / 15.0f - 0.35f});
    }
    std::vector<float> whole = stored;
    ColorMath::srgbFromOklabClamped(whole.data(), count);
    for (std::int64_t i = 0; i < count; ++i) {
        SCOPED_TRACE(i);
        const Vec3 lab{stored[std::size_t(i * 3)], stored[std::size_t(i * 3 + 1)],
                       stored[std::size_t(i * 3 + 2)]};
        expectNear({whole[std::size_t(i * 3)], whole[std::size_t(i * 3 + 1)], whole[std::size_t(i * 3 + 2)]},
                   ColorMath::clamp01(ColorMath::srgbFromOklab(lab)), 1e-6);
    }
    // The lengths lie just below, at and just above 64, and past twice that. The runs {11, 189}
    // and {count - 1, 1} end on the last pixel.
    const struct {
        std::int64_t first;
        std::int64_t length;
    } runs[] = {{0, 1}, {3, 63}, {5, 64}, {7, 65}, {1, 130}, {11, 189}, {count - 1, 1}};
    for (const auto& run : runs) {
        SCOPED_TRACE(::testing::Message() << "run of " << run.length << " from " << run.first);
        std::vector<float> pixels = stored;
        ColorMath::srgbFromOklabClamped(pixels.data() + run.first * 3, run.length);
        for (std::int64_t i = 0; i < count * 3; ++i) {
            // Run positions count pixels while the index counts floats: the run {3, 63} covers
            // floats 9 to 197. The comparison is exact, so a value may not depend on where its run
            // starts.
            const bool inRun = i >= run.first * 3 && i < (run.first + run.length) * 3;
            ASSERT_EQ(pixels[std::size_t(i)], (inRun ? whole : stored)[std::size_t(i)]) << "value " << i;
        }
    }
}
