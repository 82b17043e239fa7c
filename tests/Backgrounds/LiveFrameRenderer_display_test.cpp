// Live background frames on a real X server with Mesa's GL.
#include "Backgrounds/GalleryBackground.h"
#include "Backgrounds/LiveFrameRenderer.h"
#include "Document/Document/CanvasDocument.h"
#include "support/WaitingAssertions.h"

#include <QTest>
#include <atomic>
#include <gtest/gtest.h>

namespace {

// Waits for the jobs queued on the frames' queue before now.
void waitForQueue(LiveFrameRenderer& frames) {
    auto done = std::make_shared<std::atomic<bool>>(false);
    frames.release([done] { *done = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return done->load(); }, stateBoundMs));
}

} // namespace

TEST(LiveFrameRenderer, ReleasingKeepsTheLastFrameToPresentAgainUnlessTheFramesGoToo) {
    GLMeshRenderer* renderer = GLMeshRenderer::shared();
    ASSERT_NE(renderer, nullptr);
    LiveFrameRenderer frames(*renderer);
    const LiveSurfaceScheduler::Request request{canvasPreset(CanvasDocument().settings()), QSize(160, 100)};
    bool rendered = false;
    frames.render(request, false,
                  [&](const LiveFrameRenderer::Frame& frame) { rendered = frame.texture != nullptr; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return rendered; }, stateBoundMs));

    std::atomic<int> presented = 0;
    const LiveFrameRenderer::PresentFunction present = [&](const MeshTexture&) {
        ++presented;
        return true;
    };
    // Released as after a drag whose frame still stands in for the picture: it can be shown again.
    waitForQueue(frames);
    frames.presentLast(present);
    waitForQueue(frames);
    EXPECT_EQ(presented.load(), 1);

    // With the frames: nothing is left to present, and the next frame renders as before.
    frames.release({}, true);
    frames.presentLast(present);
    waitForQueue(frames);
    EXPECT_EQ(presented.load(), 1);
    rendered = false;
    frames.render(request, false,
                  [&](const LiveFrameRenderer::Frame& frame) { rendered = frame.texture != nullptr; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return rendered; }, stateBoundMs));
}
