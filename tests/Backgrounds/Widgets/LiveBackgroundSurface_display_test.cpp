// The live background surface on a real X server with Mesa's GL.
#include "Backgrounds/BackgroundRenderCache.h"
#include "Backgrounds/Widgets/LiveBackgroundSurface.h"
#include "Backgrounds/Widgets/PresetBackgroundWidget.h"
#include "Chromafold/GL/GLMeshRenderer.h"
#include "Document/Document/BackgroundTypes.h"
#include "support/FakeViewTimers.h"
#include "support/WaitingAssertions.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

// One fixed preset serves as the base for the tests, so expected pictures and requested ones come
// from the same document.
const BackgroundPreset& library() {
    return BackgroundPreset::featured().front();
}

// Turns a step into a grain amount, 1 into 0.1 and 6 into 0.6, so each step gives a distinct
// preset whose id can be compared later.
BackgroundPreset adjusted(int step) {
    BackgroundAdjustments adjustments;
    adjustments.values.insert(QStringLiteral("grain"), step / 10.0);
    return library().applyingAdjustments(adjustments);
}

// False means the wait ran out while a frame was still rendering.
bool settled(LiveBackgroundSurface& surface) {
    return QTest::qWaitFor([&] { return !surface.scheduler().isRendering(); }, stateBoundMs);
}

struct LiveSurfaceTest : ::testing::Test {
    void SetUp() override {
        // Without a renderer the fatal assertion ends SetUp, and the test body, which dereferences
        // the pointer, is not run.
        renderer = GLMeshRenderer::shared();
        ASSERT_NE(renderer, nullptr);
    }
    // Pictures still rendering must land before the application goes away.
    void TearDown() override {
        BackgroundRenderCache::shared().waitForRenders();
        QCoreApplication::processEvents();
    }
    GLMeshRenderer* renderer = nullptr;
    FakeClock clock;
};

} // namespace

TEST_F(LiveSurfaceTest, DrawsIntoAWindowAndCollapsesChangesWithinAFrame) {
    LiveBackgroundSurface surface(*renderer, clock.factory());
    surface.resize(160, 100);
    // A request made before the surface has a window is kept, not dropped: its frame is presented
    // once the surface is shown.
    surface.request(library(), QSize(160, 100));
    EXPECT_EQ(surface.framesPresented(), 0); // not in a window yet
    surface.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&surface, stateBoundMs));
    ASSERT_TRUE(QTest::qWaitFor([&] { return surface.framesPresented() == 1; }, stateBoundMs));
    ASSERT_TRUE(QTest::qWaitFor([&] { return surface.framesPainted() > 0; }, stateBoundMs));

    // The window shows the renderer's picture of the preset.
    const QImage expected =
        renderer->renderImage(library().document, 160, 100).convertToFormat(QImage::Format_RGB32);
    // Both pictures are brought to the same format so that pixels compare directly. The tolerance
    // of 12 is the sum over the three channels, which leaves room for small rounding differences.
    const QImage shown = surface.grabFramebuffer().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shown.size(), QSize(160, 100));
    for (const QPoint at : {QPoint(10, 10), QPoint(150, 10), QPoint(80, 50), QPoint(10, 90)}) {
        const QColor a = shown.pixelColor(at);
        const QColor b = expected.pixelColor(at);
        EXPECT_LE(
            std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()), 12)
            << at.x() << "," << at.y();
    }

    // Five changes while a frame renders: one more frame, of the last.
    surface.request(adjusted(1), QSize(160, 100));
    // The first adjusted request starts a frame, and steps 2 to 6 each replace the one waiting
    // behind it. With the opening frame that makes 1 + 1 + 1 = 3 presented, the last of them step
    // 6.
    for (int step = 2; step <= 6; ++step) {
        surface.request(adjusted(step), QSize(160, 100));
    }
    // Settling is checked twice because the waiting request may start its own frame only once the
    // first has finished and events have run.
    ASSERT_TRUE(settled(surface));
    QCoreApplication::processEvents();
    ASSERT_TRUE(settled(surface));
    EXPECT_EQ(surface.framesPresented(), 3);
    EXPECT_EQ(surface.scheduler().completed()->preset.id, adjusted(6).id);

    // Idle for 2 s: the session lets its GPU memory go; the next frame renders normally.
    clock.advance(LiveSurfaceScheduler::idleReleaseMilliseconds);
    ASSERT_TRUE(QTest::qWaitFor([&] { return surface.releases() == 1; }, stateBoundMs));
    surface.request(library(), QSize(160, 100));
    ASSERT_TRUE(QTest::qWaitFor([&] { return surface.framesPresented() == 4; }, stateBoundMs));
}

TEST_F(LiveSurfaceTest, AFailedFrameTurnsTheViewToPicturesOnce) {
    PresetBackgroundWidget view(clock.factory());
    view.resize(160, 100);
    view.setPreset(library());
    view.setUsesLiveBackground(true);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view, stateBoundMs));
    ASSERT_NE(view.liveSurface(), nullptr);
    int failures = 0;
    LiveBackgroundSurface* surface = view.liveSurface();
    // Wraps the view's own failure handler: the init capture copies it before the assignment
    // replaces it. Calling previous() is essential, as that is what makes the view switch to
    // pictures.
    surface->scheduler().onFailure = [&, previous = surface->scheduler().onFailure] {
        ++failures;
        previous();
    };
    // A frame larger than any texture cannot be made.
    surface->request(library(), QSize(renderer->maxTextureSize() + 1, 1));
    // The view drops its live surface on failure, so the local surface pointer must not be used
    // after this point.
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.liveSurface() == nullptr; }, stateBoundMs));
    EXPECT_EQ(failures, 1);
    EXPECT_TRUE(view.model().liveRenderingFailed());
    EXPECT_EQ(view.model().presentation(), PresetBackgroundModel::Presentation::pictures);
    view.setUsesLiveBackground(true); // stays on pictures
    EXPECT_EQ(view.liveSurface(), nullptr);
    // The view must still paint something once it has fallen back to pictures.
    EXPECT_FALSE(view.grab().toImage().isNull());
}
