// The GLSL glass shader on the gradient renderer's context against the CPU version. Runs on Mesa's
// llvmpipe under the test's own Xvfb.
#include "Backgrounds/BoxBlur.h"
#include "Chromafold/GL/GlLiquidGlassShader.h"
#include "Rendering/Painters/LiquidGlassShading.h"
#include "support/GoldenImage.h"

#include <QLinearGradient>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

// A rounded glass shape with a soft rim, over a backdrop of bars and a gradient, so that
// refraction, frost and the light along the rim all have edges to work on.
LiquidGlassShaderInput sampleInput(QSize size, float edge) {
    LiquidGlassShaderInput input;
    QImage shape(size, QImage::Format_ARGB32_Premultiplied);
    shape.fill(Qt::transparent);
    {
        QPainter painter(&shape);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setBrush(Qt::white);
        painter.setPen(Qt::NoPen);
        painter.drawRoundedRect(QRectF(20, 16, size.width() - 40, size.height() - 32), 24, 24);
    }
    // The blur turns the shape's hard outline into a ramp whose softness follows the edge: edge 14
    // blurs by 7, edge 3 by 1.5. It has to come after the block above, which ends the painter
    // before its image is read.
    input.layer = BoxBlur::blurred(shape, edge / 2);
    // Half the layer's size in both directions, so the two backdropScale values below must stay
    // 0.5. A change to one needs the same change to the other.
    QImage backdrop(size / 2, QImage::Format_ARGB32_Premultiplied);
    {
        QPainter painter(&backdrop);
        QLinearGradient gradient(0, 0, backdrop.width(), backdrop.height());
        gradient.setColorAt(0, QColor(255, 60, 120));
        gradient.setColorAt(1, QColor(30, 120, 255));
        painter.fillRect(backdrop.rect(), gradient);
        for (int x = 0; x < backdrop.width(); x += 12) {
            painter.fillRect(QRect(x, 0, 4, backdrop.height()), QColor(250, 250, 240, 200));
        }
    }
    input.backdrop = backdrop;
    input.backdropScale[0] = input.backdropScale[1] = 0.5f;
    input.tint[0] = 0.2f;
    input.tint[1] = 0.9f;
    input.tint[2] = 0.4f;
    input.tint[3] = 0.25f;
    input.edge = edge;
    input.refraction = 1.8f * edge;
    input.highlightWidth = 0.45f * edge;
    return input;
}

TEST(LiquidGlassShader, GpuMatchesTheCpuVersion) {
    GlLiquidGlassShader* gpu = GlLiquidGlassShader::shared();
    ASSERT_NE(gpu, nullptr) << "llvmpipe gives every test machine a context";
    // Refraction and highlight width are multiples of the edge, so 0 turns them off together with
    // the rim's blur, while 14 gives 25.2 and 6.3.
    for (const float edge : {0.0f, 3.0f, 14.0f}) {
        const LiquidGlassShaderInput input = sampleInput(QSize(240, 160), edge);
        const QImage onGpu = gpu->shade(input);
        const QImage onCpu = shadeLiquidGlassOnCpu(input);
        ASSERT_FALSE(onGpu.isNull());
        const ImageDifference difference = compareImages(onGpu, onCpu, 3);
        EXPECT_TRUE(difference.sameSize);
        EXPECT_LE(difference.largestChannelDifference, 4) << "edge " << edge;
        // For 240 x 160 pixels this allows 192 differing ones. The limit above still holds for
        // those, so no channel may be off by more than 4.
        EXPECT_LE(difference.differingPixels, onCpu.width() * onCpu.height() / 200) << "edge " << edge;
        EXPECT_GT(difference.psnr, 45) << "edge " << edge;
    }
}

TEST(LiquidGlassShader, DrawingUsesTheInstalledGpuAndFallsBackToTheCpu) {
    const LiquidGlassShaderInput input = sampleInput(QSize(120, 80), 6);
    // Static, because a local struct's method and a lambda without captures can't reach ordinary
    // local variables.
    static int asked = 0;
    static QImage gpuAnswer;
    struct Counting final : GpuLiquidGlassShader {
        QImage shade(const LiquidGlassShaderInput&) override {
            ++asked;
            return gpuAnswer;
        }
    };
    static Counting counting;
    setGpuLiquidGlassShaderProvider([]() -> GpuLiquidGlassShader* { return &counting; });
    gpuAnswer = QImage(input.layer.size(), QImage::Format_ARGB32_Premultiplied);
    // A flat magenta is nothing the shading would produce from this input, so equality shows that
    // the GPU's answer is returned unchanged.
    gpuAnswer.fill(Qt::magenta);
    EXPECT_EQ(shadeLiquidGlass(input), gpuAnswer);
    // A null image is how a shader reports failure. The count of 2 below shows that the GPU was
    // asked again before the CPU took over.
    gpuAnswer = QImage(); // a failing GPU
    EXPECT_EQ(shadeLiquidGlass(input), shadeLiquidGlassOnCpu(input));
    EXPECT_EQ(asked, 2);
    // Without a provider the CPU answers directly, so the count stays at 2.
    setGpuLiquidGlassShaderProvider(nullptr);
    EXPECT_EQ(shadeLiquidGlass(input), shadeLiquidGlassOnCpu(input));
    EXPECT_EQ(asked, 2);
    // The program's own provider.
    GlLiquidGlassShader::install();
    EXPECT_FALSE(shadeLiquidGlass(input).isNull());
    // The provider is shared by the whole process, so it is cleared for the tests that run after
    // this one.
    setGpuLiquidGlassShaderProvider(nullptr);
}

} // namespace
