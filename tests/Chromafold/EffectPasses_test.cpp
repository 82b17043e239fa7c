/*
 * Runs the picture effects over small synthetic frames and over one sample gradient, and checks
 * what each does to the pixels. Most effects go through MeshRenderer::apply, which returns a new
 * frame, so a source can be compared with its result; adjustTones changes its frame in place and
 * is given a copy. Simple settings are checked by arithmetic, extreme ones for NaN, and the
 * overall look against stored golden images. The noise function is also tested on its own, one
 * point at a time and in bulk.
 */
#include "Chromafold/EffectPasses.h"
#include "Chromafold/MeshRenderer.h"
#include "Chromafold/SimplexNoise.h"
#include "ChromafoldFixtures.h"
#include "support/GoldenImage.h"

#include <QPainter>
#include <bit>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <vector>

namespace {

constexpr double infinity = std::numeric_limits<double>::infinity();

MeshFrame uniformFrame(std::int64_t width, std::int64_t height, Vec3 color) {
    MeshFrame frame(width, height);
    for (std::int64_t y = 0; y < height; ++y) {
        for (std::int64_t x = 0; x < width; ++x) {
            frame.setPixel(x, y, color);
        }
    }
    return frame;
}

// Grey rising from 0 at the top row to 1 at the bottom row.
MeshFrame verticalRamp(std::int64_t width, std::int64_t height) {
    MeshFrame frame(width, height);
    for (std::int64_t y = 0; y < height; ++y) {
        // The height must be at least 2, or this divides zero by zero. With 11 rows each step is
        // 0.1, so row 3 holds 0.3.
        const double v = double(y) / double(height - 1);
        for (std::int64_t x = 0; x < width; ++x) {
            frame.setPixel(x, y, {v, v, v});
        }
    }
    return frame;
}

// The goldens and the pattern sheet depend on the default size of 96 x 64.
MeshFrame sampleSurface(std::int64_t width = 96, std::int64_t height = 64) {
    return MeshRenderer::surface(sampleDocument(), width, height).value();
}

// Both frames must have the same size, as only the first one's length is used. A NaN difference is
// skipped, because std::max keeps its first argument when the comparison fails, so NaN needs a
// check of its own.
double largestDifference(const MeshFrame& a, const MeshFrame& b) {
    double largest = 0;
    for (std::size_t i = 0; i < a.data().size(); ++i) {
        largest = std::max(largest, double(std::abs(a.data()[i] - b.data()[i])));
    }
    return largest;
}

// Starts from the default settings, so a test names just those it changes.
StudioEffects studioWith(auto change) {
    StudioEffects effects;
    change(effects);
    return effects;
}

} // namespace

TEST(StudioPass, DefaultsAddOnlyGlowGrainAndDither) {
    const MeshFrame dark = uniformFrame(40, 30, {0.2, 0.3, 0.1});
    const MeshFrame out = MeshRenderer::apply(StudioEffects{}, dark);
    for (std::int64_t y = 0; y < 30; ++y) {
        for (std::int64_t x = 0; x < 40; ++x) {
            const Vec3 shift = out.pixel(x, y) - dark.pixel(x, y);
            // The limit is 0.0064 + 0.0029, about 0.0094, plus float error. Only the first channel
            // is measured against it; the next two checks tie the others to it, which also shows
            // that the added noise is grey.
            EXPECT_LE(std::abs(shift.x), 0.08 * 0.08 + 0.75 / 255 + 1e-6);
            EXPECT_NEAR(shift.x, shift.y, 1e-6);
            EXPECT_NEAR(shift.x, shift.z, 1e-6);
        }
    }
    // Bright areas are lifted by the glow.
    const MeshFrame bright = uniformFrame(8, 8, {0.9, 0.9, 0.9});
    // Grain is switched off so that it cannot be what lifts 0.9 above 0.95.
    const MeshFrame lifted = MeshRenderer::apply(studioWith([](auto& e) { e.grain = 0; }), bright);
    EXPECT_GT(lifted.pixel(3, 3).x, 0.95);
}

TEST(StudioPass, SaturationZeroGivesGreyUntilGlowsBringColourBack) {
    const MeshFrame out = MeshRenderer::apply(studioWith([](auto& e) { e.saturation = 0; }), sampleSurface());
    for (std::int64_t y = 0; y < 64; y += 7) {
        for (std::int64_t x = 0; x < 96; x += 5) {
            const Vec3 c = out.pixel(x, y);
            EXPECT_NEAR(c.x, c.y, 1e-6);
            EXPECT_NEAR(c.y, c.z, 1e-6);
        }
    }
    const MeshFrame tinted = MeshRenderer::apply(studioWith([](auto& e) {
                                                     e.saturation = 0;
                                                     e.backdropGlows = {{0.5, 0.5, 0.3, 1, "#ff0000"}};
                                                 }),
                                                 sampleSurface());
    // The spot sits in the middle of the picture, at pixel (48, 32). The surface is grey by then,
    // so red can exceed green here only if spots are added after the saturation step.
    EXPECT_GT(tinted.pixel(48, 32).x - tinted.pixel(48, 32).y, 0.5);
}

TEST(StudioPass, GlowSpotSitsAtItsPlaceAndFadesOutAtItsRadius) {
    const MeshFrame black = uniformFrame(64, 64, {0, 0, 0});
    const auto withGlows = [](std::vector<BackdropGlow> glows) {
        return studioWith([&](auto& e) {
            e.grain = 0;
            e.glow = 0;
            e.backdropGlows = glows;
        });
    };
    // The second coordinate counts upwards from the bottom edge: 0.0 puts the spot at the last
    // row, 63, not at row 0.
    const BackdropGlow bottomCentre{0.5, 0.0, 0.25, 1, "#00ff00"};
    const MeshFrame out = MeshRenderer::apply(withGlows({bottomCentre}), black);
    EXPECT_GT(out.pixel(32, 63).y, 0.97);
    EXPECT_LT(out.pixel(32, 63).x, 0.01);
    EXPECT_LT(out.pixel(32, 40).y, 0.01); // 0.36 picture heights away
    EXPECT_LT(out.pixel(0, 0).y, 0.01);

    // Only the first four spots count.
    const BackdropGlow other{0.1, 0.9, 0.2, 1, "#0000ff"};
    // The first four spots are equal and the fifth differs in place and colour, so it would change
    // the picture if it were drawn.
    const MeshFrame four =
        MeshRenderer::apply(withGlows({bottomCentre, bottomCentre, bottomCentre, bottomCentre}), black);
    const MeshFrame five = MeshRenderer::apply(
        withGlows({bottomCentre, bottomCentre, bottomCentre, bottomCentre, other}), black);
    EXPECT_EQ(four.data(), five.data());
}

TEST(StudioPass, UnreadablePatternColourDrawsBlack) {
    const MeshFrame white = uniformFrame(48, 32, {1, 1, 1});
    const MeshFrame out = MeshRenderer::apply(studioWith([](auto& e) {
                                                  e.grain = 0;
                                                  e.glow = 0;
                                                  e.patternType = StudioPattern::checker;
                                                  e.patternOpacity = 1;
                                                  e.patternSize = 4;
                                                  e.patternColor = "not a colour";
                                              }),
                                              white);
    int black = 0;
    for (std::int64_t y = 0; y < 32; ++y) {
        for (std::int64_t x = 0; x < 48; ++x) {
            black += out.pixel(x, y).x < 0.01 ? 1 : 0;
        }
    }
    // A checker covers half of the 1536 pixels, so about 768 should be black, give or take 153 for
    // cells cut at the edges. A skipped pattern would leave none.
    EXPECT_NEAR(black, 48 * 32 / 2, 48 * 32 / 10);
}

TEST(ChromaticAberrationPass, ZeroOffsetAndTheCentreStayUnchanged) {
    const MeshFrame surface = sampleSurface();
    EXPECT_LT(largestDifference(MeshRenderer::apply(ChromaticAberration{0}, surface), surface), 1e-6);
    const MeshFrame shifted = MeshRenderer::apply(ChromaticAberration{50}, surface);
    EXPECT_GT(largestDifference(shifted, surface), 0.01);
    // With 101 pixels a side, the centre of pixel 50 is at 50.5 / 101 = 0.5, exactly the middle,
    // where even a huge offset shifts nothing. An even size has no such pixel.
    const MeshFrame odd = sampleSurface(101, 101);
    EXPECT_EQ(MeshRenderer::apply(ChromaticAberration{500}, odd).pixel(50, 50), odd.pixel(50, 50));
}

TEST(FilmGrainPass, ZeroIntensityLeavesThePictureAndGrainStaysInRange) {
    const MeshFrame surface = sampleSurface();
    EXPECT_EQ(MeshRenderer::apply(FilmGrain{0, 1.5}, surface).data(), surface.data());
    // The second setting is zero here, and the grain must still be visible. The range checks below
    // also catch NaN, since it fails both comparisons.
    const MeshFrame grained = MeshRenderer::apply(FilmGrain{1, 0}, surface);
    EXPECT_GT(largestDifference(grained, surface), 0.05);
    for (float v : grained.data()) {
        EXPECT_GE(v, 0.0f);
        EXPECT_LE(v, 1.0f);
    }
}

TEST(SimplexNoise, MatchesTheGlslFormulationAndStaysBounded) {
    // Values of a line-by-line transliteration of the GLSL source (vec4 swizzles and all).
    const struct {
        Vec3 p;
        double expected;
    } cases[] = {{{0, 0, 0}, -0.41219879874046994},
                 {{1.3, 2.7, 0.4}, 0.6624706165975875},
                 {{-3.2, 0.5, 7.77}, 0.5330377450098991},
                 {{10.1, -4.4, 0.0}, -0.7272511959818507},
                 {{0.25, 0.5, 0.75}, -0.2672150722894896}};
    for (const auto& c : cases) {
        EXPECT_NEAR(SimplexNoise::snoise(c.p), c.expected, 1e-12);
    }
    double low = 0, high = 0, sum = 0;
    int count = 0;
    // About two thousand points along a slanted surface through the noise, so that all three
    // coordinates change.
    for (double x = -20; x < 20; x += 0.37) {
        for (double y = -5; y < 5; y += 0.53) {
            const double n = SimplexNoise::snoise({x, y, x * 0.1 - y});
            low = std::min(low, n);
            high = std::max(high, n);
            sum += n;
            ++count;
        }
    }
    EXPECT_GE(low, -1.0);
    EXPECT_LE(high, 1.0);
    // The noise must also use much of its range; a function that gave zero everywhere would pass
    // the bounds above.
    EXPECT_LT(low, -0.5);
    EXPECT_GT(high, 0.5);
    // The mean has to stay near zero, otherwise grain made from the noise would brighten or darken
    // a picture as a whole.
    EXPECT_NEAR(sum / count, 0.0, 0.05);
    // Continuous: a tiny step moves the value a tiny amount.
    EXPECT_NEAR(SimplexNoise::snoise({1.3, 2.7, 0.4}), SimplexNoise::snoise({1.3001, 2.7, 0.4}), 1e-3);
}

TEST(SimplexNoise, ManyPointsAtOnceGiveEachPointsOwnValueBitForBit) {
    const double notANumber = std::numeric_limits<double>::quiet_NaN();
    std::vector<Vec3> points;
    // The grain's own lattice of a wide picture (a pixel a step), at its half size too.
    for (int y = 0; y < 40; y += 3) {
        for (int x = 0; x < 3000; x += 7) {
            const double mx = (x + 0.5) / 1.5;
            // Rows are counted from the bottom of a picture 1600 high: row 0 gives 1599.5 / 1.5,
            // about 1066.3.
            const double my = (1 - (y + 0.5) / 1600.0) * 1600 / 1.5;
            points.push_back({mx / 2, my / 2, 0});
            // The noise at the half-size point serves as the depth of the second one, so the third
            // coordinate takes irregular values too.
            points.push_back({mx, my, SimplexNoise::snoise({mx / 2, my / 2, 0})});
        }
    }
    // Whole numbers and halves (where floor and the corners' order turn), signed zeros, points
    // beside the tables' wrap at 289, and points beyond them: huge, infinite, not a number.
    const double edges[] = {0.0,
                            -0.0,
                            0.5,
                            -0.5,
                            1.0,
                            -1.0,
                            2.5,
                            -2.5,
                            3.5,
                            -3.5,
                            288.999999,
                            289.0,
                            -289.0,
                            1e7 + 0.25,
                            -1e7 - 0.75,
                            4503599627370495.5,
                            4503599627370497.0,
                            1e300,
                            -1e300,
                            infinity,
                            -infinity,
                            notANumber};
    // Each pair is used twice, as x and y and then as y and z, so every edge value appears in all
    // three coordinates. The two values near 4.5e15 lie on either side of 2^52, from where a
    // double can no longer hold a half.
    for (double a : edges) {
        for (double b : edges) {
            points.push_back({a, b, 0.1});
            points.push_back({0.2, a, b});
        }
    }
    // A count no lane width divides leaves points on their own.
    points.push_back({0.3, 0.7, 1.1});
    // The total comes to 12012 lattice points, 968 edge points and these 3, or 12983. It is odd,
    // so two, four or eight lanes all leave a remainder.
    points.push_back({1.3, 0.2, 0.6});
    points.push_back({2.3, 4.7, 0.1});
    // The bulk function takes one array for each coordinate.
    std::vector<double> x, y, z;
    for (const Vec3& p : points) {
        x.push_back(p.x);
        y.push_back(p.y);
        z.push_back(p.z);
    }
    for (const SimplexNoise::NoiseLanes lanes :
         {SimplexNoise::NoiseLanes::widest, SimplexNoise::NoiseLanes::two}) {
        SCOPED_TRACE(lanes == SimplexNoise::NoiseLanes::two ? "two lanes" : "widest lanes");
        std::vector<double> many(points.size());
        SimplexNoise::snoiseMany(x.data(), y.data(), z.data(), many.data(), points.size(), lanes);
        int differing = 0;
        for (std::size_t i = 0; i < points.size(); ++i) {
            const double one = SimplexNoise::snoise(points[i]);
            // Comparing bits tells -0.0 from 0.0, which == does not. NaN has many bit patterns, so
            // there it is enough that both results are NaN.
            const bool same = std::isnan(one)
                                  ? std::isnan(many[i])
                                  : std::bit_cast<quint64>(one) == std::bit_cast<quint64>(many[i]);
            // Every difference is counted, but only the first five are printed, so a broken lane
            // does not flood the log with thousands of points.
            if (!same && ++differing <= 5) {
                ADD_FAILURE() << "at (" << points[i].x << ", " << points[i].y << ", " << points[i].z
                              << "): " << many[i] << " instead of " << one;
            }
        }
        EXPECT_EQ(differing, 0);
    }
}

TEST(ToneAdjustmentPasses, ExposureContrastAndColourBalanceCases) {
    const MeshFrame grey = uniformFrame(4, 4, {0.5, 0.5, 0.5});
    const MeshFrame ramp = verticalRamp(4, 11);
    const MeshFrame doubled = MeshRenderer::apply(ExposureContrast{1, 0}, ramp);
    // An exposure of 1 doubles the light: row 3 goes from 0.3 to 0.6, while row 8 would reach 1.6
    // and stops at 1.
    EXPECT_NEAR(doubled.pixel(0, 3).x, 0.6, 1e-6);
    EXPECT_EQ(doubled.pixel(0, 8).x, 1.0f);
    // A contrast of -1 takes away all distance from middle grey, so every row becomes 0.5.
    const MeshFrame flat = MeshRenderer::apply(ExposureContrast{0, -1}, ramp);
    for (float v : flat.data()) {
        EXPECT_EQ(v, 0.5f);
    }
    // Full red doubles the red channel and halves the other two, from 0.5 to 1.0 and 0.25.
    EXPECT_EQ(MeshRenderer::apply(ColorBalance{1, 0, 0}, grey).pixel(2, 2), (Vec3{1.0, 0.25, 0.25}));
}

// Fused, each pixel still goes through every adjustment with the float each pass stores between
// them: the same floats, also for values beyond 0...1 and NaN, and in the pixels of a band past the
// last whole block.
TEST(ToneAdjustmentPasses, ARunInOnePassStoresTheFloatsOfThePassesOneByOne) {
    // The frame has 97 * 13 = 1261 pixels, an odd number, so blocks of an even width leave some
    // over.
    MeshFrame source = sampleSurface(97, 13);
    const float unusual[] = {-0.25f, 1.75f, std::numeric_limits<float>::quiet_NaN(), -0.0f, 1e30f, 0.5f};
    for (std::size_t i = 0; i < std::size(unusual); ++i) {
        // A step of 37 floats moves on by one channel each time, so the six values fall on
        // different pixels and on red, green and blue in turn.
        source.data()[i * 37] = unusual[i];
    }
    // The chains mix both kinds of adjustment and repeat one. The last uses factors so large that
    // intermediate results can overflow.
    const std::vector<MeshEffect> chains[] = {
        {ExposureContrast{0.2, 0.1}, ColorBalance{0.1, 0, -0.1}},
        {ColorBalance{0.3, -0.2, 0.15}, ExposureContrast{-0.7, 0.6}, ColorBalance{-0.1, 0.2, 0}},
        {ExposureContrast{1.3, -0.4}, ExposureContrast{-1.1, 0.9}, ExposureContrast{0.01, 0}},
        {ExposureContrast{1e300, -1e300}, ColorBalance{0, 1e300, -1e300}},
    };
    for (const std::vector<MeshEffect>& chain : chains) {
        MeshFrame oneByOne = source;
        for (const MeshEffect& effect : chain) {
            oneByOne = MeshRenderer::apply(effect, oneByOne);
        }
        MeshFrame fused = source;
        // Works in place, hence the copy: the source is needed again for the next chain.
        adjustTones(chain, fused);
        // The NaN put into the source must be gone as well. One left in both frames would make the
        // comparison below fail, as NaN does not equal itself.
        EXPECT_FALSE(hasNaN(fused));
        EXPECT_TRUE(std::equal(fused.data().begin(), fused.data().end(), oneByOne.data().begin()))
            << chain.size() << " adjustments, largest difference " << largestDifference(fused, oneByOne);
    }
}

TEST(GlassPass, NothingToRefractLeavesThePicture) {
    const MeshFrame surface = sampleSurface();
    GlassEffect still;
    still.distortion = 0;
    // Small but not zero, and the picture still has to come out unchanged.
    still.fresnel = 0.01;
    EXPECT_LT(largestDifference(MeshRenderer::apply(still, surface), surface), 1e-6);
    still.fresnel = 0.5;
    const MeshFrame brightened = MeshRenderer::apply(still, surface);
    for (std::size_t i = 0; i < surface.data().size(); ++i) {
        // A stronger fresnel may only add light, so no channel may get darker.
        EXPECT_GE(brightened.data()[i], surface.data()[i] - 1e-6f);
    }
}

TEST(GlassPass, FlatGlassShowsThePictureFivePixelsAbove) {
    GlassEffect flat;
    flat.shape = GlassEffect::Shape::grid;
    flat.bevel = 0;
    flat.cornerRadius = 0; // square cells: every pixel lies inside one
    flat.fresnel = 0;
    const MeshFrame ramp = verticalRamp(30, 101);
    const MeshFrame out = MeshRenderer::apply(flat, ramp);
    // Rows of the ramp differ by 0.01, so five rows make 0.05, far more than the tolerance.
    // Starting at row 10 keeps the row five above inside the picture.
    for (std::int64_t y = 10; y < 100; y += 9) {
        EXPECT_NEAR(out.pixel(12, y).x, ramp.pixel(12, y - 5).x, 1e-4) << y;
    }
    // Fresnel at a flat surface: F = r0 = 0.04 for an index of 1.5.
    flat.fresnel = 1;
    const MeshFrame lit = MeshRenderer::apply(flat, ramp);
    const double source = ramp.pixel(12, 50 - 5).x;
    // The source is row 45, which is 0.45. Its lit colour is 0.45 * 1.3 + 0.1 = 0.685, and the
    // share mixed in is 0.04 * 0.5 = 0.02, so the result is 0.45 + 0.235 * 0.02 = 0.4547.
    EXPECT_NEAR(lit.pixel(12, 50).x, source + (source * 1.3 + 0.1 - source) * 0.04 * 0.5, 1e-4);
}

TEST(GlassPass, RoundedTilesShowNoHairlineAlongTheirMiddleLines) {
    // Grey rising from left to right, so that a jump of the refraction sideways shows.
    MeshFrame ramp(500, 500);
    for (std::int64_t y = 0; y < 500; ++y) {
        for (std::int64_t x = 0; x < 500; ++x) {
            // An even ramp has no second difference apart from float rounding, so a bend measured
            // later comes from the glass.
            const double v = double(x) / 499;
            ramp.setPixel(x, y, {v, v, v});
        }
    }
    GlassEffect tiles;
    tiles.shape = GlassEffect::Shape::grid;
    tiles.cells = 5; // 100-pixel tiles, their borders at x = 50, 150, ... and middles at 100, 200, ...
    tiles.cornerRadius = 0.1;
    tiles.bevel = 0.3;
    tiles.distortion = 100;
    tiles.ior = 2;
    tiles.fresnel = 0;
    const MeshFrame glass = MeshRenderer::apply(tiles, ramp);
    // Across the middle of the tile column at x = 300, tile borders (rows 50, 150, ...) left out.
    for (std::int64_t top : {5, 105, 205, 305, 405}) {
        // For a top of 5 this looks at rows 55 to 94 and columns 294 to 305, a narrow strip around
        // the middle line. A bend of two levels or more counts as a hairline.
        EXPECT_LT(sharpestBend(glass, 294, top + 50, 306, top + 90), 2.0) << top;
    }
}

TEST(ProgressiveBlurPass, CoincidentEndsBlurEverywhereAndSmallRadiiDoNothing) {
    const MeshFrame surface = sampleSurface();
    // Both ends are the same point, so the gradient has no length or direction to divide by. The
    // first radius, 6, must then apply everywhere, just as in a blur going from 6 to 6.
    const ProgressiveBlur point{{0.3, 0.3}, {0.3, 0.3}, 6, 0, 1};
    const ProgressiveBlur even{{0, 0}, {1, 1}, 6, 6, 1};
    EXPECT_LT(largestDifference(MeshRenderer::apply(point, surface), MeshRenderer::apply(even, surface)),
              1e-6);
    EXPECT_GT(largestDifference(MeshRenderer::apply(point, surface), surface), 0.01);
    // Radii below half a pixel must return the very same floats, not merely close ones.
    EXPECT_EQ(MeshRenderer::apply(ProgressiveBlur{{0, 0}, {1, 1}, 0.4, 0.49, 1}, surface).data(),
              surface.data());
    // A last setting of zero switches the pass off, however large the radii are.
    EXPECT_EQ(MeshRenderer::apply(ProgressiveBlur{{0, 0}, {1, 1}, 10, 30, 0}, surface).data(),
              surface.data());
}

TEST(EffectPasses, ARepeatedPassAppliesTwice) {
    MeshDocument document = sampleDocument();
    document.effects = {ProgressiveBlur{{0, 0}, {0, 1}, 2, 8, 1}};
    const MeshFrame once = MeshRenderer::render(document, 48, 32).value();
    // Adding a vector's own element is allowed, even if the vector has to grow for it.
    document.effects.push_back(document.effects.front());
    const MeshFrame twice = MeshRenderer::render(document, 48, 32).value();
    // Exact equality needs the renderer to hand its second pass the same floats that it returned
    // after one.
    EXPECT_EQ(MeshRenderer::apply(document.effects.front(), once).data(), twice.data());
    // Guards against a pass that does nothing, which would satisfy the check above.
    EXPECT_NE(once.data(), twice.data());
}

TEST(EffectPasses, ParametersOutsideTheModelNeverGiveNaN) {
    const MeshFrame surface = sampleSurface(32, 24);
    GlassEffect noCells;
    noCells.cells = 0;
    GlassEffect noIndex;
    noIndex.ior = -1;
    GlassEffect nanGlass;
    nanGlass.frost = notANumber;
    StudioEffects nanGlow;
    // One bad number inside one spot is enough for the whole effect to be skipped.
    nanGlow.backdropGlows = {{0.5, notANumber, 0.2, 1, "#fff"}};
    // Passed through unchanged.
    for (const MeshEffect& effect : std::vector<MeshEffect>{
             noCells, noIndex, nanGlass, nanGlow, ExposureContrast{notANumber, 0},
             ChromaticAberration{infinity}, FilmGrain{notANumber, 1}, ColorBalance{0, infinity, 0},
             Watercolor{notANumber, 1, 1}, ProgressiveBlur{{notANumber, 0}, {1, 1}, 4, 4, 1}}) {
        // The index tells which kind of effect failed.
        EXPECT_EQ(MeshRenderer::apply(effect, surface).data(), surface.data()) << effect.index();
    }
    // Extreme but finite: rendered, and no NaN comes out.
    GlassEffect wild;
    // Positive and finite, so not passed over like the zero above, but dividing by it gives huge
    // numbers. Further products can overflow to infinity, and infinity minus infinity is NaN.
    wild.cells = 1e-300;
    wild.ior = 1e-300;
    wild.frost = 5;
    wild.aberration = 3;
    wild.cornerRadius = 1e300;
    // Copied after the extreme values are set, so the grid shape is tried with the same ones.
    GlassEffect wildGrid = wild;
    wildGrid.shape = GlassEffect::Shape::grid;
    StudioEffects wildStudio;
    wildStudio.patternType = StudioPattern::hex;
    wildStudio.patternSize = 0;
    wildStudio.grainSize = -4;
    wildStudio.backdropGlows = {{0.5, 0.5, -1, 1e300, "#123"}};
    for (const MeshEffect& effect : std::vector<MeshEffect>{
             wild, wildGrid, wildStudio, ExposureContrast{1e300, -1e300}, ChromaticAberration{1e300},
             FilmGrain{1e300, -1}, Watercolor{1e300, 1e300, 1e300},
             ProgressiveBlur{{0, 0}, {1, 1}, 1e300, -1e300, 1e300}}) {
        // The picture may look like anything here; only NaN is ruled out.
        EXPECT_FALSE(hasNaN(MeshRenderer::apply(effect, surface))) << effect.index();
    }
}

namespace {

QImage applied(const MeshEffect& effect) {
    // Each call renders the surface afresh, so no golden depends on the effects drawn before it.
    return MeshRenderer::apply(effect, sampleSurface()).toImage();
}

} // namespace

TEST(EffectPasses, Goldens) {
    GlassEffect strips;
    strips.angle = 20;
    strips.cells = 8;
    GlassEffect grid;
    grid.shape = GlassEffect::Shape::grid;
    grid.cells = 4;
    grid.aberration = 1;
    grid.frost = 0.3;
    grid.bevel = 0.25;
    grid.distortion = 40;
    // The name selects the stored image, and an empty tolerance means the default one.
    const struct {
        const char* name;
        MeshEffect effect;
        GoldenTolerance tolerance;
    } cases[] = {
        // The hash noises are sensitive to the last bits of sin and fract: allow a few pixels.
        {"studio",
         studioWith([](auto& e) {
             e.vignette = 0.8;
             e.grain = 0.3;
             e.grainSize = 3;
             e.chromaticAberration = 1;
             e.backdropGlows = {{0.2, 0.8, 0.3, 0.8, "#ffd166"}, {0.85, 0.15, 0.4, 0.6, "#06d6a0"}};
         }),
         {2, 30}},
        {"chromatic_aberration", ChromaticAberration{40}, {}},
        {"film_grain", FilmGrain{0.9, 1.5}, {}},
        {"exposure_contrast", ExposureContrast{0.4, 0.5}, {}},
        {"color_balance", ColorBalance{0.3, -0.2, 0.15}, {}},
        {"glass_strips", strips, {2, 30}},
        {"glass_grid", grid, {2, 30}},
        {"watercolor", Watercolor{0.6, 1.2, 0.7}, {}},
        {"progressive_blur", ProgressiveBlur{{0, 0}, {1, 1}, 0, 10, 1}, {}},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(matchesGolden(applied(c.effect), QStringLiteral("chromafold/") + QLatin1String(c.name),
                                  c.tolerance));
    }
}

TEST(StudioPass, PatternGoldens) {
    // Every pattern over the same surface, one tile each, left to right and top to bottom.
    QImage sheet(4 * 96, 3 * 64, QImage::Format_RGBX8888);
    // A new QImage has uninitialised pixels.
    sheet.fill(Qt::black);
    QPainter painter(&sheet);
    for (int index = 1; index <= 12; ++index) {
        const StudioEffects effects = studioWith([&](auto& e) {
            e.grain = 0;
            // The number of the enumerator decides the tile, so renumbering the patterns would
            // change the stored sheet.
            e.patternType = StudioPattern(index);
            e.patternSize = 10;
            e.patternOpacity = 0.6;
            e.patternThickness = 0.12;
        });
        // The operators run from left to right: index 6 gives 5 % 4 * 96 = 96 and 5 / 4 * 64 = 64,
        // the second tile of the second row.
        painter.drawImage((index - 1) % 4 * 96, (index - 1) / 4 * 64, applied(effects));
    }
    // Drawing has to be finished before the sheet is read.
    painter.end();
    EXPECT_TRUE(matchesGolden(sheet, QStringLiteral("chromafold/studio_patterns"), {2, 40}));
}
