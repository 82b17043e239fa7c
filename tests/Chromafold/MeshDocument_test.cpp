/*
 * Checks the document's values and the choice between GPU and CPU rendering. The first tests cover
 * raw texts, defaults and equality, which need no rendering. The last one installs a fake GPU
 * renderer through the process-wide provider, renders the same document under changing conditions
 * and compares each picture with one made on the CPU beforehand. The fake's switches and call
 * counter are shared state, so the order of the renders matters, and the provider is removed again
 * before the results are compared.
 */
#include "Chromafold/GpuMeshRenderer.h"
#include "Chromafold/MeshDocument.h"
#include "Chromafold/MeshRenderer.h"
#include "ChromafoldFixtures.h"

#include <QColor>
#include <gtest/gtest.h>

TEST(MeshDocument, RawTextsOfPatternsAndGlassShapesRoundTrip) {
    // Listed in enum order, because the loop turns the index into the enum value. A pattern
    // inserted in the middle would shift those after it.
    const char* patterns[] = {"none",  "grid",    "dots",  "dotGrid", "linesH", "linesV", "diagonal",
                              "cross", "checker", "waves", "rings",   "hex",    "tiles"};
    for (int index = 0; index < 13; ++index) {
        EXPECT_EQ(rawValue(StudioPattern(index)), patterns[index]);
        EXPECT_EQ(studioPatternFromRaw(patterns[index]), StudioPattern(index));
    }
    // Texts must match exactly, case included; anything else gives no value instead of a default.
    EXPECT_EQ(studioPatternFromRaw("Grid"), std::nullopt);
    EXPECT_EQ(studioPatternFromRaw(""), std::nullopt);
    EXPECT_EQ(glassShapeFromRaw("strips"), GlassEffect::Shape::strips);
    EXPECT_EQ(glassShapeFromRaw("grid"), GlassEffect::Shape::grid);
    EXPECT_EQ(glassShapeFromRaw("cells"), std::nullopt);
    EXPECT_EQ(rawValue(GlassEffect::Shape::grid), "grid");
}

TEST(MeshDocument, DefaultsAreTheDocumentedOnes) {
    GlassEffect byField;
    byField.shape = GlassEffect::Shape::strips;
    byField.cells = 15;
    byField.distortion = 30;
    byField.angle = 0;
    byField.aberration = 0;
    byField.edge = 0.5;
    byField.ior = 1.5;
    byField.fresnel = 0.5;
    byField.frost = 0;
    byField.bevel = 0.15;
    byField.cornerRadius = 0.15;
    EXPECT_EQ(GlassEffect{}, byField);
    // Filled by position, so this also fixes the order of the fields.
    const StudioEffects studio{0.15, 0.08, 1.5, 0, 1.0, 0, StudioPattern::none, 24, 0.3, 0.08, "#ffffff", {}};
    EXPECT_EQ(StudioEffects{}, studio);
}

TEST(MeshDocument, EqualityIsStructural) {
    const MeshDocument document = sampleDocument();
    MeshDocument other = document;
    EXPECT_EQ(document, other);
    other.backdrop = LinearBackdrop{0, {{0, {0.125, 0.125, 0.125}}}};
    EXPECT_NE(document, other);
    other = document;
    other.effects = {StudioEffects{}};
    EXPECT_NE(document, other);
    StudioEffects glowing;
    glowing.backdropGlows = {{0.5, 0.5, 0.2, 1, "#fff"}};
    MeshDocument withGlow = other;
    withGlow.effects = {glowing};
    EXPECT_NE(other, withGlow);
    // Nodes are stored row by row: with three columns, row 1, column 1 is 1 * 3 + 1 = 4.
    EXPECT_EQ(document.node(1, 1), document.nodes[4]);
}

namespace {

class FakeGpuRenderer : public GpuMeshRenderer {
public:
    QImage renderImage(const MeshDocument&, std::int64_t width, std::int64_t height) override {
        // Counted before the failure check, so failed attempts count as well.
        ++calls;
        if (fails) {
            return {};
        }
        QImage image(int(width), int(height), QImage::Format_RGBX8888);
        // A plain colour that cannot be mistaken for the CPU's picture.
        image.fill(Qt::magenta);
        return image;
    }
    bool rendersFasterThanCpu(const MeshDocument&, std::int64_t width, std::int64_t) const override {
        return width < slowerFromWidth;
    }
    int calls = 0;
    bool fails = false;
    std::int64_t slowerFromWidth = 1000;
};

FakeGpuRenderer fakeGpu;

// The provider is a plain function without state of its own, which is why the fake is a global.
GpuMeshRenderer* fakeProvider() {
    return &fakeGpu;
}

} // namespace

TEST(MeshRenderer, TriesTheGpuFirstWhereItIsFasterAndFallsBackToTheCpu) {
    const MeshDocument document = sampleDocument();
    // Rendered before the provider is set, so this is surely the CPU's picture.
    const QImage cpu = MeshRenderer::renderImage(document, 24, 16);
    setGpuMeshRendererProvider(&fakeProvider);
    const QImage fromGpu = MeshRenderer::renderImage(document, 24, 16);
    fakeGpu.fails = true;
    const QImage afterFailure = MeshRenderer::renderImage(document, 24, 16);
    const QImage zeroSize = MeshRenderer::renderImage(document, 0, 16);
    // Where the GPU would be slower, it is not asked.
    fakeGpu.fails = false;
    // The fake claims to be faster only below this width, so 24 is just too wide.
    fakeGpu.slowerFromWidth = 24;
    const QImage whereCpuIsFaster = MeshRenderer::renderImage(document, 24, 16);
    setGpuMeshRendererProvider(nullptr);
    EXPECT_EQ(fromGpu.pixel(3, 3), QColor(Qt::magenta).rgb());
    EXPECT_EQ(afterFailure, cpu);
    EXPECT_TRUE(zeroSize.isNull());
    EXPECT_EQ(whereCpuIsFaster, cpu);
    // One success and one failure. The empty size and the slower case never reached the GPU.
    EXPECT_EQ(fakeGpu.calls, 2);
    EXPECT_EQ(MeshRenderer::renderImage(document, 24, 16), cpu);
}
