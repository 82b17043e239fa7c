#include "Chromafold/GL/RenderPathChoice.h"

#include <gtest/gtest.h>

TEST(RenderPathChoice, SoftwareDriversAreKnownByTheirRendererName) {
    EXPECT_TRUE(isSoftwareGLRenderer(QStringLiteral("llvmpipe (LLVM 15.0.6, 256 bits)")));
    EXPECT_TRUE(isSoftwareGLRenderer(QStringLiteral("softpipe")));
    EXPECT_TRUE(isSoftwareGLRenderer(QStringLiteral("Software Rasterizer (swrast)")));
    EXPECT_FALSE(isSoftwareGLRenderer(QStringLiteral("AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6)")));
    EXPECT_FALSE(isSoftwareGLRenderer(QStringLiteral("Mesa Intel(R) UHD Graphics 620 (KBL GT2)")));
}

// As measured on llvmpipe with 8 cores, at 1920x1080 and 3840x2160 alike, with the context running:
// a bare surface renders 0.70 and 0.85 times as fast on the driver as on the CPU path, exposure and
// balance 0.65 and 0.24 times (0.69 and 0.40 on two cores, the CPU path's tone adjustments one
// pass over the pixels); the studio look 1.05 to 1.5 times faster there, film grain 1.2 to
// 1.5, glass 2.3 to 2.7, chromatic aberration 3, the progressive blur 3.2 and watercolor 5.
TEST(RenderPathChoice, ARunningSoftwareDriverTakesEveryChainWithAPassBeyondToneAdjustments) {
    MeshDocument surface;
    MeshDocument tone;
    tone.effects = {ExposureContrast{0.2, 0.1}, ColorBalance{0.1, 0, 0}};
    MeshDocument grain;
    grain.effects = {ExposureContrast{0.2, 0.1}, FilmGrain{}};
    MeshDocument studio;
    studio.effects = {StudioEffects{}};
    MeshDocument glass;
    glass.effects = {GlassEffect{}};
    MeshDocument watercolor;
    watercolor.effects = {Watercolor{}};
    struct Case {
        const MeshDocument& document;
        bool gpu;
    };
    const Case cases[] = {{surface, false}, {tone, false}, {grain, true},
                          {studio, true},   {glass, true}, {watercolor, true}};
    for (const Case& c : cases) {
        for (const auto& [width, height] : {std::pair{1920, 1080}, std::pair{3840, 2160}}) {
            EXPECT_EQ(softwareGLRendersFaster(c.document, width, height, SoftwareDriverState::contextRunning),
                      c.gpu)
                << c.document.effects.size() << " effects at " << width << "x" << height;
        }
    }
}

// The shipped presets rendered through the background cache with llvmpipe on two cores, the
// context let go before each render as 5 s of rest lets it go: film grain alone (most presets)
// took 113-125 ms at 834x819 against 56-108 ms on the CPU path, and 454-527 ms at 3840x2160
// against 532-608 ms; glass and grain 173-191 ms at 834x819 against 261-287 ms; watercolor
// 340-401 ms against 1138-1487 ms. As a process's first render, the driver loading too, glass and
// grain took 241-682 ms at 834x819 against 221-253 ms.
TEST(RenderPathChoice, ASoftwareDriverThatMustStartTakesOnlyChainsWhoseSavingPaysForItsStart) {
    MeshDocument grain;
    grain.effects = {FilmGrain{0.1, 1.4}};
    MeshDocument glassAndGrain;
    glassAndGrain.effects = {GlassEffect{}, FilmGrain{0.1, 1.4}};
    MeshDocument watercolor;
    watercolor.effects = {Watercolor{}};
    using enum SoftwareDriverState;
    struct Case {
        const MeshDocument& document;
        int width;
        int height;
        SoftwareDriverState state;
        bool gpu;
    };
    const Case cases[] = {
        {grain, 834, 819, contextGone, false},         {grain, 1920, 1080, contextGone, false},
        {grain, 3840, 2160, contextGone, false},       {grain, 834, 819, notLoaded, false},
        {glassAndGrain, 834, 819, contextGone, true},  {glassAndGrain, 834, 819, notLoaded, false},
        {glassAndGrain, 400, 300, contextGone, false}, {glassAndGrain, 3840, 2160, notLoaded, true},
        {watercolor, 400, 300, contextGone, true},     {watercolor, 834, 819, notLoaded, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(softwareGLRendersFaster(c.document, c.width, c.height, c.state), c.gpu)
            << c.document.effects.size() << " effects at " << c.width << "x" << c.height << " from state "
            << int(c.state);
    }
}
