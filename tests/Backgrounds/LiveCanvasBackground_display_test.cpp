// The editor canvas's live background on a real X server with Mesa's GL.
#include "Backgrounds/BackgroundRenderCache.h"
#include "Backgrounds/GalleryBackground.h"
#include "Backgrounds/LiveCanvasBackground.h"
#include "Backgrounds/Widgets/BackgroundAdjustmentDrag.h"
#include "Document/Document/CanvasDocument.h"
#include "support/WaitingAssertions.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

TEST(LiveCanvasBackground, ADragShowsLiveFramesWithoutWritingTheDocumentUntilRelease) {
    GLMeshRenderer* renderer = GLMeshRenderer::shared();
    ASSERT_NE(renderer, nullptr);
    CanvasDocument document;
    BackgroundAdjustmentPreview& preview = document.backgroundAdjustmentPreview();
    LiveCanvasBackground live(preview, renderer);
    // Creating the live background registers it as a surface on the document's preview, the object
    // through which the drag below reaches it.
    EXPECT_EQ(preview.surfaceCount, 1);
    const QSize onScreen(320, 200);
    live.show(canvasPreset(document.settings()), onScreen);
    QCoreApplication::processEvents();
    EXPECT_TRUE(live.frame().isNull()) << "frames render only during a drag";

    // Created before the drag begins, so it counts writes over the whole gesture.
    QSignalSpy writes(&document, &CanvasDocument::settingsChanged);
    const std::vector<BackgroundControl> controls = canvasPreset(document.settings()).adjustmentControls();
    ASSERT_FALSE(controls.empty());
    BackgroundAdjustmentDrag drag(document, controls.front());
    drag.begin();
    for (int step = 1; step <= 5; ++step) {
        // Moves from 1/6 to 5/6 of the control's range and so stays clear of both ends.
        drag.change(controls.front().lower + (controls.front().upper - controls.front().lower) * step / 6);
        QCoreApplication::processEvents();
    }
    // Frames arrive asynchronously, so the wait keeps the event loop running until one is there. A
    // drag frame may be smaller than the canvas on screen, hence the upper bound on its width.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !live.frame().isNull(); }, stateBoundMs));
    EXPECT_LE(live.frame().width(), onScreen.width());
    EXPECT_EQ(writes.count(), 0);

    drag.end();
    // Five changes end in a single write, made on release.
    EXPECT_EQ(writes.count(), 1);
    // The new look renders in full and stays until the canvas's own picture of it arrives.
    live.show(canvasPreset(document.settings()), onScreen);
    // Waiting for the full size tells the final frame apart from a reduced one left by the drag.
    ASSERT_TRUE(QTest::qWaitFor([&] { return live.frame().size() == onScreen; }, stateBoundMs));
    live.pictureArrived();
    EXPECT_TRUE(live.frame().isNull());
    BackgroundRenderCache::shared().waitForRenders();
}
