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
// driver than on the CPU path and a bare surface slower; at 3840x2160, where each render makes its
// working textures anew, the CPU path is the faster for every document.
TEST(RenderPathChoice, ASoftwareDriverTakesOnlyEffectChainsWhoseTexturesThePoolKeeps) {
    MeshDocument surface;
    MeshDocument withEffect;
    withEffect.effects = {ExposureContrast{0.2, 0.1}};
    const std::int64_t budget = TexturePool::budget;
    struct Case {
        const MeshDocument& document;
        std::int64_t width, height;
        bool gpu;
    };
    const Case cases[] = {
        {withEffect, 1920, 1080, true},  {withEffect, 1920, 1200, true},  {withEffect, 640, 400, true},
        {withEffect, 2560, 1600, false}, {withEffect, 3840, 2160, false}, {surface, 1920, 1080, false},
        {surface, 640, 400, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(softwareGLRendersFaster(c.document, c.width, c.height, budget), c.gpu)
            << c.width << "x" << c.height << (c.document.effects.empty() ? " surface" : " with an effect");
    }
}
