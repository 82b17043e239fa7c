// The OpenGL renderer against the CPU renderer, and its behaviour as a shared service. Runs on
// Mesa's llvmpipe under the test's own Xvfb.
#include "Chromafold/GL/GLContextThread.h"
#include "Chromafold/GL/GLMeshRenderer.h"
#include "Chromafold/MeshRenderer.h"
#include "support/GoldenImage.h"
#include "support/WaitingAssertions.h"

#include <QColorSpace>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QOpenGLContext>
#include <array>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>

namespace {

constexpr int width = 320;
constexpr int height = 200;

// A 3 x 3 lattice over the whole picture with a moved middle node and strong colours, so every
// blend and every effect has edges and gradients to work on.
MeshDocument lattice(MeshBlend blend, std::vector<MeshEffect> effects = {}) {
    MeshDocument document;
    document.rows = 3;
    document.cols = 3;
    document.blend = blend;
    const char* const colours[] = {"#ff3366", "#ffcc00", "#33ccff", "#6633ff", "#ffffff",
                                   "#00cc66", "#ff6600", "#222266", "#cc33cc"};
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            MeshNode node;
            node.x = c / 2.0;
            node.y = r / 2.0;
            node.color = RGB::fromHex(colours[r * 3 + c]);
            // Handles along the lattice lines keep the border straight; the middle node's are turned.
            node.handles = MeshHandles{{-0.12, 0}, {0.12, 0}, {0, -0.12}, {0, 0.12}};
            document.nodes.push_back(node);
        }
    }
    document.node(1, 1).x = 0.6;
    document.node(1, 1).y = 0.4;
    document.node(1, 1).handles = MeshHandles{{-0.1, 0.06}, {0.1, -0.06}, {0.06, -0.1}, {-0.06, 0.1}};
    document.backdrop = SolidBackdrop{RGB{0.1, 0.1, 0.1}};
    document.effects = std::move(effects);
    return document;
}

// A lattice over the middle of a linear backdrop with more stops than the GPU takes.
MeshDocument partialLattice() {
    MeshDocument document = lattice(MeshBlend::rgb);
    for (MeshNode& node : document.nodes) {
        node.x = 0.2 + node.x * 0.6;
        node.y = 0.25 + node.y * 0.5;
    }
    LinearBackdrop backdrop;
    backdrop.angle = 35;
    for (int i = 0; i < 10; ++i) {
        backdrop.stops.push_back({0.05 + i * 0.1, RGB{i / 9.0, 0.3, 1 - i / 9.0}});
    }
    document.backdrop = backdrop;
    return document;
}

QImage cpuImage(const MeshDocument& document, int w = width, int h = height) {
    const std::optional<MeshFrame> frame = MeshRenderer::render(document, w, h);
    return frame ? frame->toImage() : QImage();
}

GLMeshRenderer& renderer() {
    GLMeshRenderer* shared = GLMeshRenderer::shared();
    if (shared == nullptr) {
        throw std::runtime_error("no OpenGL renderer under Xvfb");
    }
    return *shared;
}

struct ExactCase {
    std::string name;
    MeshDocument document;
    // Pixels allowed beyond 2 levels: the edge of a lattice that does not cover the picture, where
    // the CPU rasteriser's tolerance and the GPU's edge rule disagree.
    qsizetype edgePixels = 0;
};

std::vector<ExactCase> exactCases() {
    GlassEffect flatGrid; // no bevel: zero normals, so the per-cell hash drops out
    flatGrid.shape = GlassEffect::Shape::grid;
    flatGrid.bevel = 0;
    flatGrid.cells = 6;
    flatGrid.distortion = 40;
    flatGrid.frost = 0.5;
    GlassEffect squareCells = flatGrid;
    squareCells.cornerRadius = 0;
    squareCells.frost = 1.5;
    squareCells.aberration = 0.4;
    // Without grain the studio pass's only hash is the dither of 1.5/255 at most.
    StudioEffects studio;
    studio.grain = 0;
    studio.vignette = 0.6;
    studio.saturation = 0.7;
    studio.chromaticAberration = 0.5;
    studio.backdropGlows = {{0.3, 0.7, 0.4, 0.8, "#ff00ff"}, {0.8, 0.2, 0.3, 1, "#00ffee"}};
    MeshDocument outOfRangeSolid = partialLattice();
    outOfRangeSolid.backdrop = SolidBackdrop{RGB{1.4, -0.2, 0.5}};
    std::vector<ExactCase> cases = {
        {"oklab surface", lattice(MeshBlend::oklab)},
        {"lch surface", lattice(MeshBlend::lch)},
        {"rgb surface", lattice(MeshBlend::rgb)},
        {"partial lattice on a linear backdrop", partialLattice(), 2 * (width + height)},
        {"partial lattice on a solid backdrop beyond 0...1", outOfRangeSolid, 2 * (width + height)},
        {"exposure and contrast", lattice(MeshBlend::oklab, {ExposureContrast{0.6, 0.4}})},
        {"exposure only", lattice(MeshBlend::lch, {ExposureContrast{-0.5, 0}})},
        {"colour balance", lattice(MeshBlend::rgb, {ColorBalance{0.3, -0.2, 0.15}})},
        {"two passes in a row",
         lattice(MeshBlend::oklab, {ColorBalance{0.1, 0, 0}, ExposureContrast{0.3, 0.2}})},
        {"chromatic aberration", lattice(MeshBlend::lch, {ChromaticAberration{8}})},
        {"progressive blur along a line",
         lattice(MeshBlend::lch, {ProgressiveBlur{{0.1, 0.9}, {0.9, 0.1}, 2, 40, 1}})},
        {"progressive blur everywhere",
         lattice(MeshBlend::rgb, {ProgressiveBlur{{0.5, 0.5}, {0.5, 0.5}, 100, 100, 2}})},
        {"glass grid without bevel", lattice(MeshBlend::lch, {flatGrid})},
        {"glass square cells with dispersion", lattice(MeshBlend::oklab, {squareCells})},
        {"studio without grain", lattice(MeshBlend::lch, {studio})},
    };
    for (int pattern = 1; pattern <= 12; ++pattern) {
        StudioEffects patterned;
        patterned.grain = 0;
        patterned.patternType = StudioPattern(pattern);
        patterned.patternOpacity = 0.6;
        patterned.patternColor = "#102030";
        cases.push_back({"studio pattern " + std::to_string(pattern), lattice(MeshBlend::rgb, {patterned})});
    }
    return cases;
}

// Passes whose hashes or noise lose their precision in 32-bit floats: the pictures agree only
// statistically (the CPU hashes in 64-bit floats).
std::vector<ExactCase> statisticalCases() {
    GlassEffect strips;
    strips.angle = 20;
    GlassEffect dispersed = strips;
    dispersed.aberration = 0.5;
    dispersed.frost = 0.3;
    GlassEffect clearDispersed = strips;
    clearDispersed.aberration = 0.8;
    clearDispersed.fresnel = 0;
    GlassEffect bevelledGrid;
    bevelledGrid.shape = GlassEffect::Shape::grid;
    bevelledGrid.cells = 6;
    return {
        {"studio with grain", lattice(MeshBlend::lch, {StudioEffects{}})},
        {"film grain", lattice(MeshBlend::lch, {FilmGrain{0.6, 1.5}})},
        {"glass strips", lattice(MeshBlend::lch, {strips})},
        {"glass strips with dispersion and frost", lattice(MeshBlend::oklab, {dispersed})},
        {"glass strips with dispersion, no frost and no fresnel", lattice(MeshBlend::rgb, {clearDispersed})},
        {"glass grid with bevel", lattice(MeshBlend::rgb, {bevelledGrid})},
        {"watercolour", lattice(MeshBlend::lch, {Watercolor{0.5, 1, 0.5}})},
        {"strong watercolour", lattice(MeshBlend::rgb, {Watercolor{1.5, 3, 1}})},
    };
}

// The mean of each colour channel, in 8-bit levels.
std::array<double, 3> channelMeans(const QImage& image) {
    std::array<double, 3> sums = {};
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            sums[0] += qRed(pixel);
            sums[1] += qGreen(pixel);
            sums[2] += qBlue(pixel);
        }
    }
    for (double& sum : sums) {
        sum /= double(image.width()) * image.height();
    }
    return sums;
}

} // namespace

TEST(GLMeshRenderer, RendersOnOpenGL33) {
    GLMeshRenderer* shared = GLMeshRenderer::shared();
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(shared, GLMeshRenderer::shared());
    EXPECT_FALSE(shared->device().version.isEmpty());
    // One-shot renders run on a context that can go with its driver; once the thread is handed
    // out, on a window system the context is Qt's, so on-screen widgets can share its textures.
    EXPECT_EQ(shared->device().api, QStringLiteral("EGL surfaceless"));
    ASSERT_NE(shared->contextThread(), nullptr);
    EXPECT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    EXPECT_EQ(shared->device().api, QStringLiteral("Qt"));
    EXPECT_GE(shared->maxTextureSize(), 4096);
}

TEST(GLMeshRenderer, MatchesTheCpuRendererWithinTwoLevels) {
    for (const ExactCase& test : exactCases()) {
        SCOPED_TRACE(test.name);
        const QImage gpu = renderer().renderImage(test.document, width, height);
        const QImage cpu = cpuImage(test.document);
        ASSERT_FALSE(gpu.isNull());
        const ImageDifference difference = compareImages(gpu, cpu, 2);
        ASSERT_TRUE(difference.sameSize);
        EXPECT_LE(difference.differingPixels, test.edgePixels)
            << "largest difference " << difference.largestChannelDifference;
        if (test.edgePixels == 0) {
            EXPECT_LE(difference.largestChannelDifference, 2);
        }
    }
}

TEST(GLMeshRenderer, HashedPassesMatchTheCpuInMeanAndPsnr) {
    for (const ExactCase& test : statisticalCases()) {
        SCOPED_TRACE(test.name);
        const QImage gpu = renderer().renderImage(test.document, width, height);
        const QImage cpu = cpuImage(test.document);
        ASSERT_FALSE(gpu.isNull());
        const std::array<double, 3> gpuMeans = channelMeans(gpu);
        const std::array<double, 3> cpuMeans = channelMeans(cpu);
        for (int channel = 0; channel < 3; ++channel) {
            EXPECT_NEAR(gpuMeans[channel], cpuMeans[channel], 1.0) << "channel " << channel;
        }
        EXPECT_GE(compareImages(gpu, cpu, 2).psnr, 35.0);
    }
}

TEST(GLMeshRenderer, ImageIsTopRowFirstInSrgb) {
    const QImage image = renderer().renderImage(lattice(MeshBlend::rgb), width, height);
    ASSERT_EQ(image.format(), QImage::Format_RGBX8888);
    EXPECT_EQ(image.colorSpace(), QColorSpace(QColorSpace::SRgb));
    // Node (0, 0) at the top-left is #ff3366; node (2, 0) at the bottom-left is #ff6600.
    const auto near = [](QRgb actual, QRgb expected) {
        return std::abs(qRed(actual) - qRed(expected)) <= 3 &&
               std::abs(qGreen(actual) - qGreen(expected)) <= 3 &&
               std::abs(qBlue(actual) - qBlue(expected)) <= 3;
    };
    EXPECT_TRUE(near(image.pixel(0, 0), qRgb(0xff, 0x33, 0x66))) << std::hex << image.pixel(0, 0);
    EXPECT_TRUE(near(image.pixel(0, height - 1), qRgb(0xff, 0x66, 0x00)))
        << std::hex << image.pixel(0, height - 1);
}

TEST(GLMeshRenderer, SizesOutsideTheTexturesGiveNothing) {
    const MeshDocument document = lattice(MeshBlend::oklab);
    EXPECT_TRUE(renderer().renderImage(document, 0, 10).isNull());
    EXPECT_TRUE(renderer().renderImage(document, 10, 0).isNull());
    EXPECT_TRUE(renderer().renderImage(document, -5, 10).isNull());
    EXPECT_TRUE(renderer().renderImage(document, renderer().maxTextureSize() + 1, 1).isNull());
    EXPECT_FALSE(renderer().render(document, 0, 10));
    MeshDocument broken = document;
    broken.nodes.pop_back();
    EXPECT_TRUE(renderer().renderImage(broken, 10, 10).isNull());
}

TEST(GLMeshRenderer, RendersAgainAlikeAfterAPurge) {
    const MeshDocument document =
        lattice(MeshBlend::lch, {ExposureContrast{0.2, 0.1}, ColorBalance{0, 0.1, 0}});
    const QImage first = renderer().renderImage(document, width, height);
    EXPECT_GT(renderer().pooledBytes(), 0);
    const QImage second = renderer().renderImage(document, width, height);
    renderer().purgeTexturePool();
    EXPECT_EQ(renderer().pooledBytes(), 0);
    const QImage third = renderer().renderImage(document, width, height);
    EXPECT_EQ(first, second);
    EXPECT_EQ(first, third);
}

TEST(GLMeshRenderer, FrameHoldsTheSamePictureAsFloats) {
    const MeshDocument document = lattice(MeshBlend::oklab, {ExposureContrast{0.3, 0}});
    const std::optional<MeshFrame> frame = renderer().render(document, width, height);
    ASSERT_TRUE(frame);
    ASSERT_EQ(frame->data().size(), std::size_t(width * height * 3));
    for (float value : frame->data()) {
        ASSERT_GE(value, 0.0f);
        ASSERT_LE(value, 1.0f);
    }
    const ImageDifference difference =
        compareImages(frame->toImage(), renderer().renderImage(document, width, height), 1);
    EXPECT_EQ(difference.differingPixels, 0);
}

TEST(GLMeshRenderer, ThreadsRenderAtOnceFromColdPipelines) {
    // Each test runs in a process of its own, so no program is compiled yet.
    const MeshDocument document =
        lattice(MeshBlend::oklab, {ColorBalance{0.2, 0, 0}, ChromaticAberration{4}});
    std::vector<std::vector<QImage>> images(4);
    std::vector<std::thread> threads;
    for (std::vector<QImage>& rendered : images) {
        threads.emplace_back([&] {
            for (int i = 0; i < 10; ++i) {
                rendered.push_back(renderer().renderImage(document, 96, 64));
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    const QImage expected = cpuImage(document, 96, 64);
    for (const std::vector<QImage>& rendered : images) {
        for (const QImage& image : rendered) {
            ASSERT_FALSE(image.isNull());
            EXPECT_EQ(image, rendered.front());
        }
        EXPECT_EQ(compareImages(rendered.front(), expected, 2).differingPixels, 0);
    }
}

TEST(GLMeshRenderer, ChainPingPongsBetweenTwoTextures) {
    renderer().purgeTexturePool();
    const MeshDocument document =
        lattice(MeshBlend::rgb, {ColorBalance{0.1, 0, 0}, ExposureContrast{0.1, 0}, ChromaticAberration{3}});
    ASSERT_FALSE(renderer().renderImage(document, 100, 60).isNull());
    // Afterwards the pool holds what the render took: two working textures and the 8-bit output.
    EXPECT_EQ(renderer().pooledBytes(), 2 * 100 * 60 * 8 + 100 * 60 * 4);
}

TEST(GLMeshRenderer, PoolEmptiesItselfAfterTwoSeconds) {
    ASSERT_FALSE(renderer().renderImage(lattice(MeshBlend::rgb), 64, 64).isNull());
    EXPECT_GT(renderer().pooledBytes(), 0);
    // The timing itself is tested on a fake clock; here the real pool must empty on its own, so
    // the test waits only until it has (the bound only ends a test that would fail anyway, so a
    // busy machine gets a wide one).
    becomesTrueWithin([] { return renderer().pooledBytes() == 0; });
    EXPECT_EQ(renderer().pooledBytes(), 0);
    EXPECT_FALSE(renderer().renderImage(lattice(MeshBlend::rgb), 64, 64).isNull());
}

TEST(GLMeshRenderer, MeshRendererTriesTheGpuFirstAndFallsBack) {
    GLMeshRenderer::install();
    const MeshDocument document = lattice(MeshBlend::lch, {ExposureContrast{0.4, 0}, ChromaticAberration{3}});
    EXPECT_EQ(MeshRenderer::renderImage(document, width, height),
              renderer().renderImage(document, width, height));
    // Wider than any texture: the GPU gives nothing and the CPU renders it.
    const int tooWide = renderer().maxTextureSize() + 8;
    const QImage wide = MeshRenderer::renderImage(document, tooWide, 2);
    ASSERT_FALSE(wide.isNull());
    EXPECT_EQ(wide.width(), tooWide);
    EXPECT_EQ(wide, cpuImage(document, tooWide, 2));
    setGpuMeshRendererProvider(nullptr);
    setGpuPathChoice(nullptr);
}

// The threads of this process, as the kernel lists them.
int threadCount() {
    return int(QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
}

// Their names, for a failure's message.
QString threadNames() {
    QStringList names;
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(tasks.filePath(task + QStringLiteral("/comm")));
        if (comm.open(QIODevice::ReadOnly)) {
            names << QString::fromUtf8(comm.readAll().trimmed());
        }
    }
    return names.join(QLatin1Char(' '));
}

TEST(GLMeshRenderer, LetsItsContextAndTheDriversThreadsGoWhenUnusedAndStartsAgain) {
    const int before = threadCount();
    const QString namesBefore = threadNames();
    GLMeshRenderer& gl = renderer();
    const std::chrono::milliseconds delayBefore = gl.idleReleaseDelay();
    // A render keeps its context for the delay after it; one longer than any test lets the checks
    // that it is there not depend on how soon this thread runs again on a busy machine.
    const auto longerThanTheTest = std::chrono::hours(1);
    gl.setIdleReleaseDelay(longerThanTheTest);
    const MeshDocument document = lattice(MeshBlend::lch, {ExposureContrast{0.4, 0}});
    const QImage first = gl.renderImage(document, width, height);
    ASSERT_FALSE(first.isNull());
    EXPECT_TRUE(gl.hasContext());
    gl.setIdleReleaseDelay(std::chrono::milliseconds(100));
    ASSERT_FALSE(gl.renderImage(document, width, height).isNull());
    ASSERT_EVENTUALLY(!gl.hasContext());
    // The delayed-task thread stays for the next release.
    becomesTrueWithin([&] { return threadCount() <= before + 1; });
    ASSERT_LE(threadCount(), before + 1)
        << "before: " << namesBefore.toStdString() << "\nnow: " << threadNames().toStdString();
    gl.setIdleReleaseDelay(longerThanTheTest);
    EXPECT_EQ(gl.renderImage(document, width, height), first) << "a new context renders alike";
    EXPECT_TRUE(gl.hasContext());
    gl.setIdleReleaseDelay(delayBefore);
}

TEST(GLMeshRenderer, KeepsAContextWhoseThreadWasHandedOut) {
    GLMeshRenderer& gl = renderer();
    gl.setIdleReleaseDelay(std::chrono::milliseconds(50));
    const std::shared_ptr<GLContextThread> thread = gl.contextThread();
    ASSERT_NE(thread, nullptr);
    ASSERT_FALSE(gl.renderImage(lattice(MeshBlend::rgb), 64, 64).isNull());
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_TRUE(gl.hasContext());
    EXPECT_TRUE(thread->run([] {}));
}

TEST(GLMeshRenderer, OneShotRendersTheCpuDoesSoonerNeverStartOpenGL) {
    GLMeshRenderer::install();
    // A small bare surface: the CPU path is the quicker one on a software driver.
    const QImage image = MeshRenderer::renderImage(lattice(MeshBlend::oklab), 960, 540);
    EXPECT_FALSE(image.isNull());
    EXPECT_FALSE(GLMeshRenderer::isSharedMade());
    setGpuMeshRendererProvider(nullptr);
    setGpuPathChoice(nullptr);
}

TEST(GLContextThread, MakesAnEglContextWithoutTheWindowSystem) {
    bool current = false;
    const std::shared_ptr<GLContextThread> thread =
        GLContextThread::start([&] { return (current = true); }, GLContextThread::Api::eglSurfaceless);
    ASSERT_NE(thread, nullptr);
    EXPECT_TRUE(current);
    EXPECT_EQ(thread->description().api, QStringLiteral("EGL surfaceless"));
    EXPECT_TRUE(thread->description().coreProfile);
    bool ran = false;
    EXPECT_TRUE(thread->run([&] { ran = QOpenGLContext::currentContext() == nullptr; }));
    EXPECT_TRUE(ran);
    thread->stop();
    EXPECT_FALSE(thread->run([] {}));
}

TEST(GLContextThread, FailedSetUpGivesNoThread) {
    EXPECT_EQ(GLContextThread::start([] { return false; }), nullptr);
}
