// The live session renders only what changed since the last frame, and its frames equal the
// renderer's images of the same documents.
#include "Chromafold/GL/GLMeshRenderer.h"

#include <gtest/gtest.h>

namespace {

using Passes = std::vector<std::string>;

MeshDocument document(std::vector<MeshEffect> effects, RGB corner = RGB{1, 0.2, 0.4}) {
    MeshDocument result;
    result.rows = 2;
    result.cols = 2;
    result.blend = MeshBlend::oklab;
    const RGB colours[] = {corner, RGB{1, 0.8, 0}, RGB{0.2, 0.8, 1}, RGB{0.4, 0.2, 1}};
    for (int i = 0; i < 4; ++i) {
        MeshNode node;
        node.x = i % 2;
        node.y = i / 2;
        node.color = colours[i];
        result.nodes.push_back(node);
    }
    result.backdrop = SolidBackdrop{RGB{0, 0, 0}};
    result.effects = std::move(effects);
    return result;
}

const MeshEffect e1 = ExposureContrast{0.3, 0.1};
const MeshEffect e2 = ColorBalance{0.1, -0.1, 0.05};
const MeshEffect e2Changed = ColorBalance{0.2, -0.1, 0.05};
const MeshEffect blur = ProgressiveBlur{{0, 0}, {1, 1}, 2, 8, 1};

class LiveSessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        renderer = GLMeshRenderer::shared();
        ASSERT_NE(renderer, nullptr);
        target = renderer->makeTargetTexture(160, 100);
        ASSERT_TRUE(target);
        session = std::make_unique<GLMeshRenderer::LiveSession>(*renderer);
    }

    // Renders a frame and gives the passes it encoded.
    Passes frame(const MeshDocument& doc, const MeshTextureRef& into = {}) {
        EXPECT_TRUE(session->render(doc, into ? into : target));
        return session->lastFramePasses();
    }
    // The frame in the target must be the renderer's image of the same document.
    void expectSameAsRenderImage(const MeshDocument& doc, const MeshTextureRef& of = {}) {
        const MeshTextureRef texture = of ? of : target;
        EXPECT_EQ(renderer->readImage(texture), renderer->renderImage(doc, texture->width, texture->height));
    }

    GLMeshRenderer* renderer = nullptr;
    MeshTextureRef target;
    std::unique_ptr<GLMeshRenderer::LiveSession> session;
};

} // namespace

TEST_F(LiveSessionTest, RendersOnlyThePassesAfterTheFirstChangedEffect) {
    const MeshDocument d = document({e1, e2});
    EXPECT_EQ(frame(d),
              (Passes{"surface", "exposureContrastFragment", "colorBalanceFragment", "packFragment"}));
    expectSameAsRenderImage(d);
    // The second frame caches the whole run of unchanged effects; from then on only the pack runs.
    EXPECT_EQ(frame(d), (Passes{"exposureContrastFragment", "colorBalanceFragment", "packFragment"}));
    EXPECT_EQ(frame(d), (Passes{"packFragment"}));
    expectSameAsRenderImage(d);

    const MeshDocument changed = document({e1, e2Changed});
    EXPECT_EQ(frame(changed), (Passes{"exposureContrastFragment", "colorBalanceFragment", "packFragment"}));
    expectSameAsRenderImage(changed);
    // Dragging the last effect further: the leading run stays cached.
    const MeshDocument again = document({e1, ColorBalance{0.3, -0.1, 0.05}});
    EXPECT_EQ(frame(again), (Passes{"colorBalanceFragment", "packFragment"}));
    expectSameAsRenderImage(again);
}

TEST_F(LiveSessionTest, ASurfaceChangeRendersEverything) {
    frame(document({e1, blur}));
    frame(document({e1, blur}));
    const MeshDocument moved = document({e1, blur}, RGB{0, 1, 0});
    EXPECT_EQ(frame(moved), (Passes{"surface", "exposureContrastFragment", "progressiveBlurFragment",
                                    "progressiveBlurFragment", "packFragment"}));
    expectSameAsRenderImage(moved);
}

TEST_F(LiveSessionTest, ReorderedEffectsKeepTheRunBeforeTheFirstMovedOne) {
    const MeshEffect e3 = ExposureContrast{-0.2, 0};
    frame(document({e1, e2, e3}));
    frame(document({e1, e2, e3}));
    const MeshDocument reordered = document({e1, e3, e2});
    EXPECT_EQ(frame(reordered), (Passes{"exposureContrastFragment", "exposureContrastFragment",
                                        "colorBalanceFragment", "packFragment"}));
    expectSameAsRenderImage(reordered);
}

TEST_F(LiveSessionTest, ADocumentWithoutEffectsPacksTheSurface) {
    const MeshDocument plain = document({});
    EXPECT_EQ(frame(plain), (Passes{"surface", "packFragment"}));
    EXPECT_EQ(frame(plain), (Passes{"packFragment"}));
    expectSameAsRenderImage(plain);
}

TEST_F(LiveSessionTest, ANewSizeRebuildsTheSurfaceAndMatchesAFreshSession) {
    const MeshDocument d = document({e1, e2});
    frame(d);
    frame(d);
    const MeshTextureRef larger = renderer->makeTargetTexture(200, 120);
    ASSERT_TRUE(larger);
    EXPECT_EQ(frame(d, larger),
              (Passes{"surface", "exposureContrastFragment", "colorBalanceFragment", "packFragment"}));
    GLMeshRenderer::LiveSession fresh(*renderer);
    const MeshTextureRef freshTarget = renderer->makeTargetTexture(200, 120);
    ASSERT_TRUE(fresh.render(d, freshTarget));
    EXPECT_EQ(renderer->readImage(larger), renderer->readImage(freshTarget));
    expectSameAsRenderImage(d, larger);
}

TEST_F(LiveSessionTest, ReleasedSessionStartsFromScratch) {
    const MeshDocument d = document({e1});
    frame(d);
    frame(d);
    session->releaseResources();
    EXPECT_EQ(frame(d), (Passes{"surface", "exposureContrastFragment", "packFragment"}));
    expectSameAsRenderImage(d);
}

TEST_F(LiveSessionTest, AFailedFrameReportsFalseAndForgetsTheCache) {
    const MeshDocument d = document({e1});
    frame(d);
    frame(d);
    MeshDocument broken = d;
    broken.nodes.pop_back();
    EXPECT_FALSE(session->render(broken, target));
    EXPECT_FALSE(session->render(d, nullptr));
    EXPECT_EQ(frame(d), (Passes{"surface", "exposureContrastFragment", "packFragment"}));
    expectSameAsRenderImage(d);
}

TEST_F(LiveSessionTest, PresentsOnlyFinishedFrames) {
    int presented = 0;
    EXPECT_TRUE(session->render(document({e1}), target, [&] { ++presented; }));
    EXPECT_FALSE(session->render(document({e1}), nullptr, [&] { ++presented; }));
    EXPECT_EQ(presented, 1);
}

// Written straight into the target, the last pass gives the same picture without a pack pass;
// a frame whose effects are all cached still packs.
TEST_F(LiveSessionTest, TheLastPassCanWriteStraightIntoTheTarget) {
    session->setLastPassIntoTarget(true);
    const MeshDocument d = document({e1, e2});
    EXPECT_EQ(frame(d), (Passes{"surface", "exposureContrastFragment", "colorBalanceFragment"}));
    expectSameAsRenderImage(d);
    const MeshDocument changed = document({e1, e2Changed});
    EXPECT_EQ(frame(changed), (Passes{"exposureContrastFragment", "colorBalanceFragment"}));
    expectSameAsRenderImage(changed);
    const MeshDocument again = document({e1, ColorBalance{0.3, -0.1, 0.05}});
    EXPECT_EQ(frame(again), (Passes{"colorBalanceFragment"}));
    expectSameAsRenderImage(again);
    frame(again);
    EXPECT_EQ(frame(again), (Passes{"packFragment"}));
    expectSameAsRenderImage(again);
}

TEST_F(LiveSessionTest, SessionTexturesStayOutOfThePool) {
    renderer->purgeTexturePool();
    const MeshDocument d = document({e1, e2});
    frame(d);
    frame(d);
    EXPECT_EQ(renderer->pooledBytes(), 0);
}

// A one-shot render runs the one-pixel passes (grain, exposure, balance) inside the pass before
// them and writes its last pass (or a bare surface) straight into 8 bits; the session runs one
// pass each and packs. Both must give the same picture to the bit, on a picture large enough for
// rare rounding cases.
TEST_F(LiveSessionTest, OneShotRendersWithFoldedPassesGiveTheSessionsPicture) {
    GlassEffect glass;
    glass.angle = 20;
    StudioEffects studio;
    studio.vignette = 0.4;
    const std::vector<std::vector<MeshEffect>> chains = {
        {studio, FilmGrain{0.4, 1.5}, glass, e1, e2},
        {FilmGrain{0.6, 2}, e2, e1, FilmGrain{0.2, 1}, ChromaticAberration{4}},
        {glass, e1},
    };
    const MeshTextureRef large = renderer->makeTargetTexture(640, 400);
    ASSERT_TRUE(large);
    for (const std::vector<MeshEffect>& chain : chains) {
        const MeshDocument d = document(chain);
        frame(d, large);
        expectSameAsRenderImage(d, large);
    }
    // Bare surfaces with the backdrop showing around a smaller lattice: a clear and a pass.
    MeshDocument middle = document({});
    for (MeshNode& node : middle.nodes) {
        node.x = 0.2 + node.x * 0.6;
        node.y = 0.3 + node.y * 0.4;
    }
    LinearBackdrop ramp;
    ramp.angle = 30;
    ramp.stops = {{0, RGB{0.9, 0.1, 0.3}}, {1, RGB{0.1, 0.7, 0.95}}};
    // Channels at a half 8-bit level (0.3, 0.7, 0.1, 0.5), where a rounding off by one 16-bit
    // step shows.
    for (const MeshBackdrop& backdrop : std::vector<MeshBackdrop>{
             SolidBackdrop{RGB{0.3, 0.7, 0.1}}, SolidBackdrop{RGB{0.5, 0.61, 0.87}}, ramp}) {
        middle.backdrop = backdrop;
        frame(middle, large);
        expectSameAsRenderImage(middle, large);
    }
}
