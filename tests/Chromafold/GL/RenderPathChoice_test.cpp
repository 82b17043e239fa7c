#include "Chromafold/GL/RenderPathChoice.h"

#include <gtest/gtest.h>

TEST(RenderPathChoice, SoftwareDriversAreKnownByTheirRendererName) {
    EXPECT_TRUE(isSoftwareGLRenderer(QStringLiteral("llvmpipe (LLVM 15.0.6, 256 bits)")));
    EXPECT_TRUE(isSoftwareGLRenderer(QStringLiteral("softpipe")));
    EXPECT_TRUE(isSoftwareGLRenderer(QStringLiteral("Software Rasterizer (swrast)")));
    EXPECT_FALSE(isSoftwareGLRenderer(QStringLiteral("AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6)")));
    EXPECT_FALSE(isSoftwareGLRenderer(QStringLiteral("Mesa Intel(R) UHD Graphics 620 (KBL GT2)")));
}

// As measured on llvmpipe with 8 cores, at 1920x1080 and 3840x2160 alike: a bare surface renders
// 0.70 and 0.85 times as fast on the driver as on the CPU path, exposure and balance 0.91 and 0.62
// times; the studio look 1.05 to 1.5 times faster there, film grain 1.2 to 1.5, glass 2.3 to 2.7,
// chromatic aberration 3, the progressive blur 3.2 and watercolor 5.
TEST(RenderPathChoice, ASoftwareDriverTakesEveryChainWithAPassBeyondToneAdjustments) {
    MeshDocument surface;
    MeshDocument tone;
    tone.effects = {ExposureContrast{0.2, 0.1}, ColorBalance{0.1, 0, 0}};
    MeshDocument grain;
    grain.effects = {ExposureContrast{0.2, 0.1}, FilmGrain{}};
    MeshDocument glass;
    glass.effects = {GlassEffect{}};
    MeshDocument watercolor;
    watercolor.effects = {Watercolor{}};
    struct Case {
        const MeshDocument& document;
        bool gpu;
    };
    const Case cases[] = {{surface, false}, {tone, false}, {grain, true}, {glass, true}, {watercolor, true}};
    for (const Case& c : cases) {
        EXPECT_EQ(softwareGLRendersFaster(c.document), c.gpu) << c.document.effects.size() << " effects";
    }
}
