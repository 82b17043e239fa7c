#include "Chromafold/GL/RenderPathChoice.h"
#include "Chromafold/GL/TexturePool.h"

#include <gtest/gtest.h>

TEST(RenderPathChoice, SoftwareDriversAreKnownByTheirRendererName) {
    EXPECT_TRUE(isSoftwareGLRenderer(QStringLiteral("llvmpipe (LLVM 15.0.6, 256 bits)")));
    EXPECT_TRUE(isSoftwareGLRenderer(QStringLiteral("softpipe")));
    EXPECT_TRUE(isSoftwareGLRenderer(QStringLiteral("Software Rasterizer (swrast)")));
    EXPECT_FALSE(isSoftwareGLRenderer(QStringLiteral("AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6)")));
    EXPECT_FALSE(isSoftwareGLRenderer(QStringLiteral("Mesa Intel(R) UHD Graphics 620 (KBL GT2)")));
}

// As measured on llvmpipe with 8 cores: at 1920x1080 effect chains run 3 to 10 times faster on the
// driver than on the CPU path; a bare surface 1.1 times faster there and at 2560x1440, as fast at
// 1280x720 and 3840x2160, and 1.2 times slower at 480x270; at 3840x2160, where each render makes its
// working textures anew, the CPU path is the faster for chains of light passes, and the driver still
// for watercolor (4 times), the progressive blur (1.8 times) and chromatic aberration (1.1 times).
TEST(RenderPathChoice,
     ASoftwareDriverTakesLargeSurfacesAndEffectChainsWhoseTexturesThePoolKeepsOrThatAreCostlyOnTheCpu) {
    MeshDocument surface;
    MeshDocument withEffect;
    withEffect.effects = {ExposureContrast{0.2, 0.1}};
    MeshDocument withWatercolor;
    withWatercolor.effects = {ExposureContrast{0.2, 0.1}, Watercolor{}};
    MeshDocument withBlur;
    withBlur.effects = {ProgressiveBlur{}};
    MeshDocument withAberration;
    withAberration.effects = {FilmGrain{}, ChromaticAberration{}};
    const std::int64_t budget = TexturePool::budget;
    struct Case {
        const MeshDocument& document;
        std::int64_t width, height;
        bool gpu;
    };
    const Case cases[] = {
        {withEffect, 1920, 1080, true},  {withEffect, 1920, 1200, true},
        {withEffect, 640, 400, true},    {withEffect, 2560, 1600, false},
        {withEffect, 3840, 2160, false}, {surface, 1920, 1080, true},
        {surface, 3840, 2160, true},     {surface, 1280, 720, false},
        {surface, 640, 400, false},      {withWatercolor, 3840, 2160, true},
        {withBlur, 3840, 2160, true},    {withAberration, 2560, 1600, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(softwareGLRendersFaster(c.document, c.width, c.height, budget), c.gpu)
            << c.width << "x" << c.height << ", " << c.document.effects.size() << " effects";
    }
}
