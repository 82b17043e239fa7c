/*
 * Tests the CPU renderer stage by stage, in the order a picture is made. A document's lattice is
 * tessellated into a grid of points, the grid is rasterised into a float frame over the backdrop,
 * effects run on the frame in list order, and the frame is rounded to an image. The early tests
 * feed one stage directly with small inputs whose results can be worked out by hand; the later
 * ones run whole documents and compare renders with each other or with stored pictures. The
 * frames' buffer pool is shared by the process, so tests that change its limit put it back.
 */
#include "Chromafold/ColorMath.h"
#include "Chromafold/LatticeTessellation.h"
#include "Chromafold/MeshRenderer.h"
#include "Chromafold/Rasterizer.h"
#include "ChromafoldFixtures.h"
#include "support/GoldenImage.h"

#include <QColor>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <numbers>
#include <tbb/global_control.h>

namespace {

const RGB red{1, 0, 0}, green{0, 1, 0}, blue{0, 0, 1}, white{1, 1, 1};

// Fails the test when there is no frame but returns an empty one, so the caller can go on without
// reading an empty optional.
MeshFrame frameFrom(const std::optional<MeshFrame>& frame) {
    EXPECT_TRUE(frame.has_value());
    return frame.value_or(MeshFrame());
}

// A grid of grid points, given directly, for the rasteriser.
LatticeGrid gridOf(std::int64_t width, std::int64_t height, std::vector<Vec2> positions,
                   std::vector<Vec3> colors) {
    // Positions and colours are listed row by row, width * height of each; the caller has to
    // supply matching lengths.
    LatticeGrid grid;
    grid.width = width;
    grid.height = height;
    grid.positions = std::move(positions);
    grid.colors = std::move(colors);
    return grid;
}

} // namespace

// The expected values fit 64 / (longer side - 1), rounded and held between 8 and 24: a side of 6
// gives 12.8, so 13; a side of 3 gives 32, held to 24; a side of 40 gives 1.6, raised to 8. Only
// the longer side counts, and a single node gives the upper limit.
TEST(LatticeTessellation, SubdivisionFollowsTheLatticeSize) {
    const struct {
        std::int64_t rows, cols;
        int expected;
    } cases[] = {{2, 2, 24}, {3, 3, 24}, {4, 4, 21}, {5, 5, 16}, {6, 6, 13}, {7, 7, 11},
                 {8, 8, 9},  {9, 9, 8},  {5, 9, 8},  {2, 6, 13}, {1, 1, 24}, {40, 2, 8}};
    for (const auto& c : cases) {
        EXPECT_EQ(MeshRenderer::subdivision(c.rows, c.cols), c.expected) << c.rows << " x " << c.cols;
    }
}

TEST(LatticeTessellation, GridPassesExactlyThroughTheNodes) {
    for (MeshBlend blend : {MeshBlend::oklab, MeshBlend::lch, MeshBlend::rgb}) {
        MeshDocument document = evenLattice(2, 2, blend, {red, green, blue, white});
        // One corner is moved off the regular lattice, to show that the grid follows the nodes and
        // not the unit square.
        document.nodes[3].x = 0.9;
        const LatticeGrid grid = LatticeTessellation::tessellate(document).value();
        // One cell of 24 steps has 25 points, both ends included.
        ASSERT_EQ(grid.width, 25);
        ASSERT_EQ(grid.height, 25);
        // Exact equality, not nearness: the ends of the curves must give the nodes themselves, as
        // neighbouring cells have to meet without gaps.
        EXPECT_EQ(grid.positions[std::size_t(grid.index(0, 0))], (Vec2{0, 0}));
        EXPECT_EQ(grid.positions[std::size_t(grid.index(0, 24))], (Vec2{1, 0}));
        EXPECT_EQ(grid.positions[std::size_t(grid.index(24, 0))], (Vec2{0, 1}));
        EXPECT_EQ(grid.positions[std::size_t(grid.index(24, 24))], (Vec2{0.9, 1}));
    }
}

TEST(LatticeTessellation, CoonsSpacingEasesWhileColoursMixBilinearly) {
    const MeshDocument document = evenLattice(2, 2, MeshBlend::rgb, {{0, 0, 0}, white, {0, 0, 0}, white});
    const LatticeGrid grid = LatticeTessellation::tessellate(document).value();
    for (int j : {0, 3, 6, 12, 18, 24}) {
        const double u = j / 24.0;
        const std::size_t k = std::size_t(grid.index(6, j));
        // The position eases as 3u² - 2u³ while the colour follows u itself. At j = 6, u is 0.25:
        // x is 0.1875 - 0.03125 = 0.15625, and the colour 0.25.
        EXPECT_NEAR(grid.positions[k].x, 3 * u * u - 2 * u * u * u, 1e-12) << j;
        EXPECT_NEAR(grid.colors[k].x, u, 1e-12) << j;
    }
}

TEST(LatticeTessellation, HermiteSpacingIsEvenAndIgnoresHandles) {
    MeshDocument document = evenLattice(3, 3, MeshBlend::oklab, {red, green, blue});
    const LatticeGrid plain = LatticeTessellation::tessellate(document).value();
    for (int j = 0; j < plain.width; ++j) {
        // Three nodes a side make two cells of 24 steps, so x grows by 1 / 48 at each point.
        EXPECT_NEAR(plain.positions[std::size_t(plain.index(10, j))].x, j / 48.0, 1e-12);
    }
    // Node colours come back exactly at the nodes, in Oklab.
    expectNear(plain.colors[std::size_t(plain.index(0, 24))], ColorMath::oklab(green), 1e-12);
    // Every node gets handles that would bend a curve visibly, yet the grid must stay the same to
    // the last bit: this blend does not read them.
    for (MeshNode& node : document.nodes) {
        node.handles = MeshHandles{{-0.1, 0.2}, {0.3, 0.1}, {0.0, -0.2}, {0.1, 0.1}};
    }
    const LatticeGrid handled = LatticeTessellation::tessellate(document).value();
    EXPECT_EQ(plain.positions, handled.positions);
    EXPECT_EQ(plain.colors, handled.colors);
}

TEST(LatticeTessellation, ZeroHandlesDrawLikeAbsentOnesButDocumentsDiffer) {
    const MeshDocument absent = evenLattice(2, 3, MeshBlend::lch, {red, green, blue});
    MeshDocument zero = absent;
    // Handles that are present but all zero. The documents compare as different, while their grids
    // must be equal.
    zero.nodes[4].handles = MeshHandles{};
    EXPECT_NE(absent, zero);
    EXPECT_EQ(LatticeTessellation::tessellate(absent)->positions,
              LatticeTessellation::tessellate(zero)->positions);
    EXPECT_EQ(LatticeTessellation::tessellate(absent)->colors, LatticeTessellation::tessellate(zero)->colors);
}

TEST(LatticeTessellation, LchTakesTheShortWayRoundTheHueCircle) {
    // Two colours of equal lightness and chroma on either side of hue 0.
    const RGB below = RGB::fromVec(ColorMath::srgbFromLch({50, 30, 0.1}));
    const RGB above = RGB::fromVec(ColorMath::srgbFromLch({50, 30, 2 * std::numbers::pi - 0.1}));
    const MeshDocument document = evenLattice(2, 2, MeshBlend::lch, {below, above, below, above});
    const LatticeGrid grid = LatticeTessellation::tessellate(document).value();
    // Point 12 of 24 is halfway between the two hues of 0.1 and 2 pi - 0.1. The short way passes
    // through 0 there; the long way would pass through pi.
    const Vec3 halfway = ColorMath::lch(RGB::fromVec(grid.colors[std::size_t(grid.index(0, 12))]));
    // A hue just below 2 pi is as close to 0 as one just above it, so the distance is the smaller
    // of the two.
    const double distanceToZero = std::min(halfway.z, 2 * std::numbers::pi - halfway.z);
    EXPECT_LT(distanceToZero, 0.05);

    // Greys stay grey.
    const MeshDocument greys = evenLattice(2, 2, MeshBlend::lch, {{0.2, 0.2, 0.2}, {0.8, 0.8, 0.8}});
    const LatticeGrid greyGrid = LatticeTessellation::tessellate(greys).value();
    // A grey has no real hue, so mixing by hue must not tint it: the channels may differ by
    // rounding only.
    for (const Vec3& c : greyGrid.colors) {
        EXPECT_NEAR(c.x, c.y, 1e-3);
        EXPECT_NEAR(c.y, c.z, 1e-3);
    }
}

TEST(Backdrop, LinearStopsExtendTheFirstSegmentAndHoldTheLast) {
    // At 180 degrees t runs from the top (0) to the bottom (1).
    const LinearBackdrop backdrop{180, {{0.2, {0.4, 0.4, 0.4}}, {1.0, {0.8, 0.8, 0.8}}}};
    // The first segment rises by 0.4 over 0.8 of t, a slope of 0.5. Carried back from 0.4 at t =
    // 0.2, it gives 0.4 - 0.2 * 0.5 = 0.3 at t = 0, which the first check expects half a pixel
    // further on. After the last stop the colour stays, as the check at row 900 shows.
    const BackdropEvaluator evaluator(backdrop, 1, 1000);
    // t = (y + 0.5) / 1000
    EXPECT_NEAR(evaluator.colorAt(0, 0).x, 0.3 + 0.0005 * 0.5, 1e-9);
    EXPECT_NEAR(evaluator.colorAt(0, 199).x, 0.4 - 0.0005 * 0.5, 1e-9);
    EXPECT_NEAR(evaluator.colorAt(0, 999).x, 0.8 - 0.0005 * 0.5, 1e-9);
    EXPECT_NEAR(
        BackdropEvaluator(LinearBackdrop{180, {{0.2, {0.4, 0.4, 0.4}}, {0.5, {0.8, 0.8, 0.8}}}}, 1, 1000)
            .colorAt(0, 900)
            .x,
        0.8, 1e-12);
}

TEST(Backdrop, AnglesRunAcrossTheUnitSquareWhateverTheShape) {
    const LinearBackdrop upwards{0, {{0, {0, 0, 0}}, {1, {1, 1, 1}}}};
    const BackdropEvaluator tall(upwards, 1000, 100);
    // At 0 degrees t runs upwards: the centre of the bottom row is at 99.5 / 100 from the top, so
    // t is 0.005.
    EXPECT_NEAR(tall.colorAt(500, 99).x, 0.005, 1e-9); // bottom
    EXPECT_NEAR(tall.colorAt(500, 0).x, 0.995, 1e-9);  // top
    EXPECT_EQ(tall.colorAt(0, 50), tall.colorAt(999, 50));
    // At 90 degrees t runs to the right, with the first pixel's centre at 0.5 / 1000 = 0.0005.
    const BackdropEvaluator across(LinearBackdrop{90, upwards.stops}, 1000, 100);
    EXPECT_NEAR(across.colorAt(0, 50).x, 0.0005, 1e-9);
    EXPECT_NEAR(across.colorAt(999, 50).x, 0.9995, 1e-9);
    const BackdropEvaluator diagonal(LinearBackdrop{45, upwards.stops}, 1000, 100);
    // At 45 degrees t runs from the bottom left corner to the top right, even in a picture ten
    // times as wide as it is high.
    EXPECT_LT(diagonal.colorAt(0, 99).x, 0.01);
    EXPECT_GT(diagonal.colorAt(999, 0).x, 0.99);
}

TEST(Backdrop, EmptyStopsAreBlackAndOnlyTheFirstEightCount) {
    EXPECT_EQ(BackdropEvaluator(LinearBackdrop{30, {}}, 10, 10).colorAt(3, 3), (Vec3{}));
    LinearBackdrop many{90, {}};
    for (int i = 0; i < 8; ++i) {
        // The eight greys end at 0.5. The pixel read below lies at t = 0.995, where a ninth stop
        // at 1 would make it almost red; holding the last grey proves that it is not used.
        many.stops.push_back({i / 7.0 * 0.5, {0.5, 0.5, 0.5}});
    }
    many.stops.push_back({1.0, {1, 0, 0}}); // a ninth stop is not used
    EXPECT_EQ(BackdropEvaluator(many, 100, 1).colorAt(99, 0), (Vec3{0.5, 0.5, 0.5}));
    EXPECT_EQ(BackdropEvaluator(SolidBackdrop{red}, 10, 10).colorAt(9, 9), red.vec());
}

TEST(Rasterizer, EveryPixelOfACoveringLatticeIsDrawn) {
    // Pixel centres on the shared diagonal and on the outer edges all belong to the lattice.
    const LatticeGrid grid = gridOf(2, 2, {{0, 0}, {1, 0}, {0, 1}, {1, 1}},
                                    {{0.2, 0.2, 0.2}, {0.4, 0.4, 0.4}, {0.6, 0.6, 0.6}, {0.8, 0.8, 0.8}});
    MeshFrame frame(8, 8);
    // Filled with -1, which no mix of the corner colours can give, so a pixel that was never drawn
    // stands out.
    for (float& v : frame.data()) {
        v = -1;
    }
    rasterizeLattice(grid, frame);
    for (float v : frame.data()) {
        EXPECT_GE(v, 0.0f);
    }
    // On the diagonal only the two diagonal corners count.
    expectNear(frame.pixel(3, 3), Vec3{0.2, 0.2, 0.2} * (1 - 3.5 / 8) + Vec3{0.8, 0.8, 0.8} * (3.5 / 8),
               1e-6);
}

TEST(Rasterizer, PixelCentreOnAnEdgeIsCoveredAndOneBeyondIsNot) {
    // The lattice's right edge runs through the centres of column 2 of a 4-pixel-wide frame.
    const LatticeGrid grid =
        gridOf(2, 2, {{0, 0}, {0.625, 0}, {0, 1}, {0.625, 1}}, {{1, 1, 1}, {1, 1, 1}, {1, 1, 1}, {1, 1, 1}});
    // The centre of column 2 is at 2.5 / 4 = 0.625, exactly on the edge; that of column 3 is at
    // 0.875, outside. A new frame is all zeros, so an undrawn pixel reads as black.
    MeshFrame frame(4, 4);
    rasterizeLattice(grid, frame);
    for (std::int64_t y = 0; y < 4; ++y) {
        EXPECT_EQ(frame.pixel(2, y), (Vec3{1, 1, 1})) << y;
        EXPECT_EQ(frame.pixel(3, y), (Vec3{})) << y;
    }
}

TEST(Rasterizer, TheTriangleDrawnLastWins) {
    // A folded strip: the second cell lies back over the first and is drawn after it.
    const LatticeGrid grid = gridOf(3, 2, {{0, 0}, {1, 0}, {0, 0}, {0, 1}, {1, 1}, {0, 1}},
                                    {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}});
    MeshFrame frame(64, 48);
    rasterizeLattice(grid, frame);
    // At x = 0.5 / 64 the second cell is nearly all blue, with a little of the green from its
    // other end. Any red would come from the first cell, showing through from below.
    expectNear(frame.pixel(0, 20), Vec3{0, 0.5 / 64, 1 - 0.5 / 64}, 1e-6);
    expectNear(frame.pixel(63, 40), Vec3{0, 1 - 0.5 / 64, 0.5 / 64}, 1e-6);
    // A row of cells folded back up over the whole frame, drawn over every band of rows that the
    // frame's height is split into: red to green down, then green to blue back up.
    const LatticeGrid folded = gridOf(2, 3, {{0, 0}, {1, 0}, {0, 1}, {1, 1}, {0, 0}, {1, 0}},
                                      {{1, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 1}});
    // The height is large enough for the rows to be split up, and the drawing order must hold
    // inside every part.
    MeshFrame tall(16, 256);
    rasterizeLattice(folded, tall);
    for (const int y : {0, 3, 100, 250, 255}) {
        const double down = (y + 0.5) / 256;
        expectNear(tall.pixel(8, y), Vec3{0, down, 1 - down}, 1e-5);
    }
}

TEST(Rasterizer, DegenerateAndNonFiniteTrianglesDrawNothing) {
    const LatticeGrid grid = gridOf(2, 2, {{0, 0}, {notANumber, 0}, {0, 1e300}, {1, 1}},
                                    {{1, 1, 1}, {1, 1, 1}, {1, 1, 1}, {1, 1, 1}});
    MeshFrame frame(16, 16);
    rasterizeLattice(grid, frame);
    // One corner is NaN and another is at 1e300. Which pixels get drawn is left open; what counts
    // is that no NaN reaches the frame.
    EXPECT_FALSE(hasNaN(frame));
}

TEST(MeshFrame, ImageRoundsHalvesUpAndClampsEachChannel) {
    MeshFrame frame(2, 1);
    // 0.5 * 255 = 127.5 rounds up to 128, while 1.2 and -0.1 are held to 255 and 0.
    frame.setPixel(0, 0, {0.5, 1.2, -0.1});
    // NaN becomes 0. The other two lie on either side of a half: 0.49 goes down to 0 and 254.6 up
    // to 255.
    frame.setPixel(1, 0, {notANumber, 1.0 / 255 * 0.49, 254.6 / 255});
    const QImage image = frame.toImage();
    ASSERT_EQ(image.format(), QImage::Format_RGBX8888);
    EXPECT_EQ(image.pixel(0, 0), qRgb(128, 255, 0));
    EXPECT_EQ(image.pixel(1, 0), qRgb(0, 0, 255));
    EXPECT_TRUE(MeshFrame(0, 5).toImage().isNull());

    // The same at every place of a longer row, whose pixels go four at a time and the rest alone.
    const struct {
        Vec3 color;
        QRgb expected;
    } cases[] = {{{0.5, 1.2, -0.1}, qRgb(128, 255, 0)},
                 {{notANumber, 1.0 / 255 * 0.49, 254.6 / 255}, qRgb(0, 0, 255)},
                 {{1e30, -1e30, 0.2}, qRgb(255, 0, 51)}};
    // Shifting the cases puts each colour at each place once, so the groups of four and the three
    // pixels left over from 11 all meet NaN and values far out of range.
    for (std::size_t shift = 0; shift < std::size(cases); ++shift) {
        // Only row 1 is filled; row 0 must stay black, which shows writes that land in the wrong
        // row.
        MeshFrame row(11, 2);
        for (std::int64_t x = 0; x < row.width(); ++x) {
            row.setPixel(x, 1, cases[(std::size_t(x) + shift) % std::size(cases)].color);
        }
        const QImage rowImage = row.toImage();
        for (int x = 0; x < rowImage.width(); ++x) {
            EXPECT_EQ(rowImage.pixel(x, 0), qRgb(0, 0, 0)) << x;
            EXPECT_EQ(rowImage.pixel(x, 1), cases[(std::size_t(x) + shift) % std::size(cases)].expected) << x;
        }
    }
}

TEST(MeshFrame, SampleHitsPixelCentresAndRepeatsTheBorder) {
    MeshFrame frame(2, 2);
    frame.setPixel(0, 0, {1, 0, 0});
    frame.setPixel(1, 0, {0, 1, 0});
    frame.setPixel(0, 1, {0, 0, 1});
    frame.setPixel(1, 1, {1, 1, 1});
    // The sample's y runs up while the rows run down: 0.75 is the centre of the upper row of two.
    EXPECT_EQ(frame.sample({0.25, 0.75}), (Vec3{1, 0, 0}));
    EXPECT_EQ(frame.sample({-3, 5}), (Vec3{1, 0, 0}));
    // NaN counts as 0 in both directions, which is the lower left corner, the blue pixel.
    EXPECT_EQ(frame.sample({notANumber, notANumber}), (Vec3{0, 0, 1}));
    // The middle is equally far from all four centres, so it gives their mean: red is (1 + 0 + 0 +
    // 1) / 4 = 0.5.
    expectNear(frame.sample({0.5, 0.5}), {0.5, 0.5, 0.5}, 1e-12);
}

TEST(MeshFrame, ReusedBuffersStartAtZeroAndCopiesStayApart) {
    // The limit belongs to the whole process, so it is remembered and put back at the end for the
    // tests that follow.
    const std::size_t limit = MeshFrame::poolLimit();
    MeshFrame::setPoolLimit(std::size_t(64) << 20);
    const MeshDocument document = sampleDocument(MeshBlend::oklab);
    const MeshFrame first = frameFrom(MeshRenderer::render(document, 64, 48));
    // Render after render through the pool gives the same pixels.
    for (int round = 0; round < 3; ++round) {
        EXPECT_EQ(frameFrom(MeshRenderer::render(document, 64, 48)).data(), first.data());
    }
    {
        // Goes out of scope full of 0.75, leaving a used buffer of the very size the next frame
        // asks for. The next frame must read as zeros all the same.
        MeshFrame dirty(64, 48);
        std::fill(dirty.data().begin(), dirty.data().end(), 0.75f);
    }
    const MeshFrame fresh(64, 48);
    EXPECT_TRUE(std::all_of(fresh.data().begin(), fresh.data().end(), [](float v) { return v == 0; }));
    MeshFrame copy = first;
    copy.setPixel(0, 0, {1, 1, 1});
    EXPECT_NE(copy.data(), first.data());
    MeshFrame moved = std::move(copy);
    EXPECT_EQ(moved.pixel(0, 0), (Vec3{1, 1, 1}));
    MeshFrame::setPoolLimit(0);
    MeshFrame::setPoolLimit(limit);
}

TEST(MeshFrame, TrimmingThePoolKeepsAtMostTheBuffersThatFitTheSize) {
    const std::size_t limit = MeshFrame::poolLimit();
    MeshFrame::setPoolLimit(std::size_t(64) << 20);
    // Starts from an empty pool; buffers from earlier tests would otherwise be counted by
    // pooledBytes().
    MeshFrame::emptyPool();
    // One buffer of the wanted size: 32 * 20 pixels * 3 channels * 4 bytes = 7680 bytes.
    const std::size_t bytes = std::size_t(32 * 20 * 3) * sizeof(float);
    {
        std::vector<MeshFrame> frames;
        // All nine frames live until the block ends, so none takes over another's buffer, and nine
        // go back together.
        for (int i = 0; i < 3; ++i) {
            frames.emplace_back(32, 20, MeshFrame::uninitialized);
            frames.emplace_back(200, 100, MeshFrame::uninitialized);
            // Too small for the size: never kept for it.
            frames.emplace_back(16, 20, MeshFrame::uninitialized);
        }
    }
    struct Case {
        std::int64_t width, height;
        std::size_t count, kept;
    };
    // Each trim starts from what the one before kept.
    for (const Case& c : {Case{32, 20, 5, 3 * bytes}, Case{32, 20, 2, 2 * bytes}, Case{0, 0, 2, 0}}) {
        MeshFrame::trimPool(c.width, c.height, c.count);
        EXPECT_EQ(MeshFrame::pooledBytes(), c.kept) << c.width << "x" << c.height << " keeping " << c.count;
    }
    MeshFrame::setPoolLimit(limit);
}

TEST(MeshRenderer, SizesOfZeroGiveEmptyResultsAndHugeSizesNothing) {
    const MeshDocument document = sampleDocument();
    EXPECT_TRUE(MeshRenderer::renderImage(document, 0, 10).isNull());
    EXPECT_TRUE(MeshRenderer::renderImage(document, 10, 0).isNull());
    // A side of zero is a valid request with an empty frame as its answer, unlike the sizes below,
    // which give no frame at all. As an image both come out null.
    const MeshFrame empty = frameFrom(MeshRenderer::render(document, 0, 7));
    EXPECT_EQ(empty.width(), 0);
    EXPECT_EQ(empty.height(), 7);
    EXPECT_TRUE(empty.data().empty());
    // Each size fails in another way: a negative side, a product beyond 64 bits, 2^32 * 2^32 =
    // 2^64, which would wrap round to 0, and 10^10 pixels, whose product fits but which are too
    // many to hold.
    for (auto [w, h] : {std::pair<std::int64_t, std::int64_t>{-1, 10},
                        {std::numeric_limits<std::int64_t>::max(), 2},
                        {std::int64_t(1) << 32, std::int64_t(1) << 32},
                        {100000, 100000}}) {
        EXPECT_FALSE(MeshRenderer::render(document, w, h).has_value()) << w << " x " << h;
        EXPECT_TRUE(MeshRenderer::renderImage(document, w, h).isNull()) << w << " x " << h;
    }
}

TEST(MeshRenderer, DocumentsOutsideTheModelRenderNothing) {
    MeshDocument oneRow = evenLattice(2, 2, MeshBlend::rgb, {red});
    oneRow.rows = 1;
    MeshDocument missingNode = evenLattice(3, 3, MeshBlend::oklab, {red});
    missingNode.nodes.pop_back();
    MeshDocument overflowing = evenLattice(2, 2, MeshBlend::lch, {red});
    // 2^40 * 2^40 is 2^80, which wraps to 0 in 64 bits, so the node count cannot be checked by a
    // plain multiplication.
    overflowing.rows = std::int64_t(1) << 40;
    overflowing.cols = std::int64_t(1) << 40;
    MeshDocument negative = evenLattice(2, 2, MeshBlend::lch, {red});
    // -2 * -2 = 4 matches the four nodes, so the sides have to be checked by themselves and not
    // just their product.
    negative.rows = -2;
    negative.cols = -2;
    for (const MeshDocument& document : {oneRow, missingNode, overflowing, negative}) {
        EXPECT_FALSE(MeshRenderer::render(document, 16, 16).has_value());
        EXPECT_TRUE(MeshRenderer::renderImage(document, 16, 16).isNull());
    }
}

TEST(MeshRenderer, NonFiniteNodesNeverGiveNaNPixels) {
    for (MeshBlend blend : {MeshBlend::oklab, MeshBlend::lch, MeshBlend::rgb}) {
        MeshDocument document = sampleDocument(blend);
        // Unusable values go into a position, a colour, an infinite coordinate and the backdrop's
        // angle, stop and colour at once. The document still has a valid shape, so a frame must
        // come back.
        document.node(1, 1).x = notANumber;
        document.node(0, 2).color.g = notANumber;
        document.node(2, 0).y = std::numeric_limits<double>::infinity();
        document.backdrop = LinearBackdrop{notANumber, {{notANumber, {0.5, notANumber, 0.5}}, {1, red}}};
        const MeshFrame frame = frameFrom(MeshRenderer::render(document, 40, 30));
        EXPECT_FALSE(hasNaN(frame));
    }
}

TEST(MeshRenderer, PartialLatticeShowsTheBackdropWithAHardBorder) {
    MeshDocument document = evenLattice(2, 2, MeshBlend::rgb, {white});
    for (MeshNode& node : document.nodes) {
        // Shrinks the lattice to the middle half, 0.25 to 0.75, which is columns and rows 4 to 11
        // of 16.
        node.x = 0.25 + node.x * 0.5;
        node.y = 0.25 + node.y * 0.5;
    }
    document.backdrop = SolidBackdrop{{0, 0, 1}};
    const QImage image = MeshRenderer::renderImage(document, 16, 16);
    // The centre of column 3 is at 3.5 / 16 = 0.219, outside the lattice, and that of column 4 at
    // 0.281, inside. Each pixel is wholly one or the other, with no mixed colour at the border.
    EXPECT_EQ(image.pixel(3, 8), qRgb(0, 0, 255));
    EXPECT_EQ(image.pixel(4, 8), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(11, 11), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(12, 11), qRgb(0, 0, 255));
}

TEST(MeshRenderer, OklabOvershootIsClampedPerChannelInSrgb) {
    // Saturated neighbours make the Hermite cubic overshoot between nodes.
    const MeshDocument document = evenLattice(
        2, 4, MeshBlend::oklab, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 0, 1}, {1, 1, 1}, {0, 1, 0}});
    const MeshFrame frame = frameFrom(MeshRenderer::render(document, 64, 16));
    float highest = 0, lowest = 1;
    for (float v : frame.data()) {
        highest = std::max(highest, v);
        lowest = std::min(lowest, v);
    }
    // Exactly 1 and 0: an overshoot has to be cut off at the limits, so a value even slightly
    // beyond them fails.
    EXPECT_EQ(highest, 1.0f);
    EXPECT_EQ(lowest, 0.0f);
}

TEST(MeshRenderer, ImageMatchesTheFrameAndAllThreadsMatchOne) {
    MeshDocument document = sampleDocument(MeshBlend::lch);
    GlassEffect glass;
    glass.aberration = 0.5;
    glass.frost = 0.2;
    // One effect of each kind used in these tests, so that every pass that splits its rows among
    // threads takes part.
    document.effects = {StudioEffects{},
                        ChromaticAberration{10},
                        FilmGrain{0.5, 1},
                        ExposureContrast{0.3, 0.2},
                        ColorBalance{0.1, -0.1, 0.05},
                        glass,
                        Watercolor{0.3, 0.5, 0.5},
                        ProgressiveBlur{{0, 0}, {1, 0}, 1, 5, 1}};
    const QImage image = MeshRenderer::renderImage(document, 97, 61);
    EXPECT_EQ(image, frameFrom(MeshRenderer::render(document, 97, 61)).toImage());
    QImage serial;
    {
        // The limit to one thread holds only while this object lives, hence the block around it.
        // Equal pictures show that the result does not depend on how the work is divided.
        tbb::global_control oneThread(tbb::global_control::max_allowed_parallelism, 1);
        serial = MeshRenderer::renderImage(document, 97, 61);
    }
    EXPECT_EQ(image, serial);
}

TEST(MeshRenderer, SurfaceGoldens) {
    const struct {
        MeshBlend blend;
        const char* name;
    } cases[] = {{MeshBlend::oklab, "surface_oklab"},
                 {MeshBlend::lch, "surface_lch"},
                 {MeshBlend::rgb, "surface_rgb"}};
    // The same document in each blend, compared with a stored picture; a deliberate change in how
    // colours mix needs new pictures.
    for (const auto& c : cases) {
        EXPECT_TRUE(matchesGolden(MeshRenderer::renderImage(sampleDocument(c.blend), 96, 64),
                                  QStringLiteral("chromafold/") + QLatin1String(c.name)));
    }
    // Part of a lattice over a linear backdrop.
    MeshDocument partial = evenLattice(2, 2, MeshBlend::oklab, {red, blue, green, white});
    // Fits the lattice into 0.2 to 0.7 across and 0.15 to 0.75 down, leaving backdrop visible on
    // all sides.
    for (MeshNode& node : partial.nodes) {
        node.x = 0.2 + node.x * 0.5;
        node.y = 0.15 + node.y * 0.6;
    }
    partial.backdrop = LinearBackdrop{
        45, {{0, RGB::fromHex("#101840")}, {0.6, RGB::fromHex("#703070")}, {1, RGB::fromHex("#f0c080")}}};
    EXPECT_TRUE(matchesGolden(MeshRenderer::renderImage(partial, 96, 64),
                              QStringLiteral("chromafold/surface_partial")));
}

TEST(MeshRenderer, EffectsRunInListOrder) {
    MeshDocument document = sampleDocument();
    const QImage surface = MeshRenderer::renderImage(document, 32, 24);
    document.effects = {ExposureContrast{1, 0}, ColorBalance{-0.5, 0, 0}};
    MeshDocument swapped = document;
    // The same two effects the other way round. Both the documents and the pictures must differ,
    // so passes may not be reordered.
    std::swap(swapped.effects[0], swapped.effects[1]);
    EXPECT_NE(document, swapped);
    EXPECT_NE(MeshRenderer::renderImage(document, 32, 24), MeshRenderer::renderImage(swapped, 32, 24));
    document.effects.clear();
    // Without effects the first picture comes back, which shows that rendering leaves nothing
    // behind in the document.
    EXPECT_EQ(MeshRenderer::renderImage(document, 32, 24), surface);
}

// Neighbouring tone adjustments run as one pass, across an effect that cannot run but not across
// film grain: the same floats as every pass in list order.
TEST(MeshRenderer, ToneAdjustmentsRenderAsThePassesInTurn) {
    MeshDocument document = sampleDocument(MeshBlend::oklab);
    document.effects = {
        ExposureContrast{0.3, 0.2}, ColorBalance{0.1, -0.1, 0.05}, ExposureContrast{notANumber, 0},
        ColorBalance{-0.2, 0, 0.1}, FilmGrain{0.6, 1.5},           ExposureContrast{-0.4, 0.5},
        ChromaticAberration{4},     ColorBalance{0, 0.2, 0}};
    // The reference: the bare surface with each effect applied by itself. The list puts a NaN
    // exposure between tone adjustments, and that step must change nothing here either.
    MeshFrame inTurn = frameFrom(MeshRenderer::surface(document, 61, 37));
    for (const MeshEffect& effect : document.effects) {
        inTurn = MeshRenderer::apply(effect, inTurn);
    }
    const MeshFrame rendered = frameFrom(MeshRenderer::render(document, 61, 37));
    // Compares floats exactly, so joined adjustments have to do the same arithmetic in the same
    // order and may not merge their factors into one.
    EXPECT_TRUE(std::equal(rendered.data().begin(), rendered.data().end(), inTurn.data().begin()));
}

TEST(MeshRenderer, RowsAreTheRowsOfTheWholePicture) {
    // A lattice that covers part of the picture over a gradient backdrop, with each pass that reads
    // a pixel alone.
    MeshDocument document = sampleDocument(MeshBlend::oklab);
    for (MeshNode& node : document.nodes) {
        // Squeezes the nodes' y to 0.1 + 0.7y, so that the bands meet rows with and without
        // lattice.
        node.y = 0.1 + node.y * 0.7;
    }
    document.backdrop = LinearBackdrop{30, {{0, RGB::fromHex("#101840")}, {1, RGB::fromHex("#f0c080")}}};
    document.effects = {FilmGrain{0.6, 1.5}, ExposureContrast{0.3, 0.2}, ColorBalance{0.1, -0.1, 0.05}};
    ASSERT_TRUE(MeshRenderer::rendersInRows(document));
    const std::int64_t width = 181;
    const std::int64_t height = 133;
    const MeshFrame whole = frameFrom(MeshRenderer::render(document, width, height));
    const struct {
        std::int64_t first, end;
    } bands[] = {{0, height}, {0, 1}, {37, 91}, {height - 1, height}, {50, 50}};
    // The whole picture, its first and last row, a band from the middle and an empty band. The
    // empty one, 50 to 50, must give a frame of height 0 and not a failure.
    for (const auto& band : bands) {
        SCOPED_TRACE(testing::Message() << band.first << "..." << band.end);
        const MeshFrame rows =
            frameFrom(MeshRenderer::renderRows(document, width, height, band.first, band.end));
        ASSERT_EQ(rows.width(), width);
        ASSERT_EQ(rows.height(), band.end - band.first);
        // Rows lie one after another with three floats a pixel, so row 37 starts at 37 * 181 * 3 =
        // 20091. Equality here requires backdrop, lattice and grain to go by a row's place in the
        // whole picture, not in the band.
        const auto begin = whole.data().begin() + band.first * width * 3;
        EXPECT_TRUE(std::equal(rows.data().begin(), rows.data().end(), begin)) << "the same floats";
    }
    // The end may equal the height but not pass it, and below, a band that ends before it starts
    // is refused.
    EXPECT_FALSE(MeshRenderer::renderRows(document, width, height, 90, height + 1).has_value());
    EXPECT_FALSE(MeshRenderer::renderRows(document, width, height, 60, 50).has_value());

    // Effects that read neighbouring pixels need the whole picture.
    for (const MeshEffect& effect : {MeshEffect{ChromaticAberration{10}}, MeshEffect{StudioEffects{}},
                                     MeshEffect{ProgressiveBlur{{0, 0}, {1, 0}, 1, 5, 1}}}) {
        MeshDocument neighbourly = document;
        // One such effect at the end is enough to rule out rows for the whole list, even after
        // effects that allow them.
        neighbourly.effects.push_back(effect);
        EXPECT_FALSE(MeshRenderer::rendersInRows(neighbourly));
        EXPECT_FALSE(MeshRenderer::renderRows(neighbourly, width, height, 0, 10).has_value());
    }
}
