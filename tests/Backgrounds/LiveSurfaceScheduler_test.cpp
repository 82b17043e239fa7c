#include "Backgrounds/AdjustmentPreviewSession.h"
#include "Backgrounds/LiveSurfaceScheduler.h"
#include "Document/Document/CanvasDocument.h"
#include "PresetFixtures.h"
#include "support/FakeViewTimers.h"

#include <gtest/gtest.h>

namespace {

// Frames that finish only when the test says so.
struct ManualFrames {
    std::vector<std::pair<LiveSurfaceScheduler::Request, std::function<void(bool)>>> frames;
    int releases = 0;
    FakeClock clock;
    LiveSurfaceScheduler scheduler{
        [this](const LiveSurfaceScheduler::Request& r, std::function<void(bool)> done) {
            frames.emplace_back(r, std::move(done));
        },
        [this] { ++releases; }, clock.factory()};

    void finishLast(bool presented = true) { frames.back().second(presented); }
};

} // namespace

TEST(LiveSurfaceScheduler, ChangesDuringAFrameCollapseIntoOneMoreFrame) {
    ManualFrames live;
    live.scheduler.request(presetNamed("a"), QSize(64, 40));
    EXPECT_TRUE(live.frames.empty()); // not on screen yet
    live.scheduler.setVisible(true);
    ASSERT_EQ(live.frames.size(), 1u);
    for (int i = 1; i <= 5; ++i) {
        live.scheduler.request(presetNamed(QStringLiteral("a|%1").arg(i)), QSize(64, 40));
    }
    live.finishLast();
    ASSERT_EQ(live.frames.size(), 2u);
    EXPECT_EQ(live.frames.back().first.preset.id, QStringLiteral("a|5"));
    live.finishLast();
    // The same wish again costs nothing; a new size renders again.
    live.scheduler.request(presetNamed("a|5"), QSize(64, 40));
    EXPECT_EQ(live.frames.size(), 2u);
    live.scheduler.request(presetNamed("a|5"), QSize(80, 50));
    EXPECT_EQ(live.frames.size(), 3u);
}

TEST(LiveSurfaceScheduler, ResourcesGoAfterTwoIdleSecondsAndAFailureStopsForGood) {
    ManualFrames live;
    int failures = 0;
    live.scheduler.onFailure = [&] { ++failures; };
    live.scheduler.setVisible(true);
    live.scheduler.request(presetNamed("a"), QSize(64, 40));
    live.finishLast();
    live.clock.advance(LiveSurfaceScheduler::idleReleaseMilliseconds - 1);
    EXPECT_EQ(live.releases, 0);
    live.clock.advance(1);
    EXPECT_EQ(live.releases, 1);

    live.scheduler.request(presetNamed("b"), QSize(64, 40)); // renders again normally
    live.finishLast(false);
    EXPECT_EQ(failures, 1);
    EXPECT_TRUE(live.scheduler.isStopped());
    live.scheduler.request(presetNamed("c"), QSize(64, 40));
    EXPECT_EQ(live.frames.size(), 2u);
    EXPECT_EQ(failures, 1);
}

TEST(LiveSurfaceScheduler, FollowsTheDocumentPreviewWhileADragIsLive) {
    CanvasDocument document;
    BackgroundAdjustmentPreview& preview = document.backgroundAdjustmentPreview();
    ManualFrames live;
    live.scheduler.attachPreview(&preview);
    EXPECT_EQ(preview.surfaceCount, 1);
    live.scheduler.setVisible(true);
    const BackgroundPreset& base = BackgroundPreset::defaultPreset();
    live.scheduler.request(base, QSize(64, 40));
    live.finishLast();

    beginAdjustmentPreview(preview, document.settings());
    updateAdjustmentPreview(preview, BackgroundControl::grain, 0.5);
    ASSERT_EQ(live.frames.size(), 2u);
    const QString adjusted = live.frames.back().first.preset.id;
    EXPECT_NE(adjusted, base.id);
    live.finishLast();
    // The host still hands over the unadjusted preset: the drag's look stays.
    live.scheduler.request(base, QSize(64, 40));
    EXPECT_EQ(live.frames.size(), 2u);

    live.scheduler.stop();
    EXPECT_EQ(preview.surfaceCount, 0);
}

TEST(LiveSurfaceScheduler, DragFramesAreQuickAndTheLookRendersInFullOnceItRests) {
    CanvasDocument document;
    BackgroundAdjustmentPreview& preview = document.backgroundAdjustmentPreview();
    ManualFrames live;
    live.scheduler.attachPreview(&preview);
    live.scheduler.setVisible(true);
    live.scheduler.request(BackgroundPreset::defaultPreset(), QSize(64, 40));
    live.finishLast();
    EXPECT_FALSE(live.frames.back().first.quick);

    beginAdjustmentPreview(preview, document.settings());
    updateAdjustmentPreview(preview, BackgroundControl::grain, 0.5);
    ASSERT_EQ(live.frames.size(), 2u);
    EXPECT_TRUE(live.frames.back().first.quick);
    live.finishLast();
    // Still moving: no full frame yet.
    live.clock.advance(LiveSurfaceScheduler::sharpenMilliseconds - 1);
    updateAdjustmentPreview(preview, BackgroundControl::grain, 0.6);
    ASSERT_EQ(live.frames.size(), 3u);
    live.finishLast();
    live.clock.advance(LiveSurfaceScheduler::sharpenMilliseconds - 1);
    EXPECT_EQ(live.frames.size(), 3u);
    // At rest, the same look once more in full, then nothing.
    live.clock.advance(1);
    ASSERT_EQ(live.frames.size(), 4u);
    EXPECT_FALSE(live.frames.back().first.quick);
    EXPECT_EQ(live.frames.back().first.preset.id, live.frames[2].first.preset.id);
    live.finishLast();
    live.clock.advance(LiveSurfaceScheduler::sharpenMilliseconds);
    EXPECT_EQ(live.frames.size(), 4u);

    // The drag ends: the look the document now holds renders in full.
    takeAdjustmentPreview(preview);
    live.scheduler.request(BackgroundPreset::defaultPreset(), QSize(64, 40));
    ASSERT_EQ(live.frames.size(), 5u);
    EXPECT_FALSE(live.frames.back().first.quick);
}

// The canvas switches between frames drawn into its window and frames read back: the look on
// show renders once more for the new way, also when the switch comes while a frame renders.
TEST(LiveSurfaceScheduler, RenderingAgainMakesTheShownLookOnceMore) {
    ManualFrames live;
    live.scheduler.setVisible(true);
    live.scheduler.request(presetNamed("a"), QSize(64, 40));
    live.finishLast();
    ASSERT_EQ(live.frames.size(), 1u);
    live.scheduler.renderAgain();
    ASSERT_EQ(live.frames.size(), 2u);
    EXPECT_EQ(live.frames.back().first.preset.id, QStringLiteral("a"));

    // Asked for while that frame renders: it does not count, one more follows.
    live.scheduler.renderAgain();
    EXPECT_EQ(live.frames.size(), 2u);
    live.finishLast();
    ASSERT_EQ(live.frames.size(), 3u);
    live.finishLast();
    live.scheduler.request(presetNamed("a"), QSize(64, 40));
    EXPECT_EQ(live.frames.size(), 3u) << "the shown look costs nothing again";
}
