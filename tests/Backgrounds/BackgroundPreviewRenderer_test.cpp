/*
 * Drives a preview renderer that runs one load at a time, through a loader the test answers by
 * hand. ManualLoader records the id, size and callback of a load as the renderer starts it, and
 * finish() later calls that callback, so a test can look at the state between request and answer.
 * A wish made during a load waits, and a newer one replaces it. The picture's width repeats the
 * width asked for, which tells one frame from another.
 */
#include "Backgrounds/BackgroundPreviewRenderer.h"
#include "PresetFixtures.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

// A loader whose loads finish only when the test says so.
struct ManualLoader {
    struct Load {
        QString id;
        QSizeF size;
        std::function<void(const QImage&)> done;
    };
    std::vector<Load> loads;

    BackgroundPreviewRenderer::Loader function() {
        return [this](const BackgroundPreset& p, QSizeF size, std::function<void(const QImage&)> done) {
            loads.push_back({p.id, size, std::move(done)});
        };
    }
    // Finishes load i with a picture as wide as the size asked for.
    void finish(size_t i) {
        // The tests read the width alone, so one row is enough; int() drops a fraction, and 1280.5
        // would give 1280.
        QImage image(int(loads[i].size.width()), 1, QImage::Format_RGB32);
        loads[i].done(image);
    }
};

} // namespace

TEST(BackgroundPreviewRenderer, OnlyTheLatestWishIsLoadedNext) {
    ManualLoader loader;
    BackgroundPreviewRenderer renderer(loader.function());
    QSignalSpy frames(&renderer, &BackgroundPreviewRenderer::frameChanged);
    renderer.request(presetNamed("colorflow:a011"), QSizeF(100, 10));
    renderer.request(presetNamed("colorflow:a011"), QSizeF(200, 10));
    renderer.request(presetNamed("colorflow:a011"), QSizeF(300, 10));
    ASSERT_EQ(loader.loads.size(), 1u);
    // Answering the first load starts the waiting wish within this same call, with no event loop
    // between. The 200 wide wish was replaced by the 300 wide one and never reaches the loader.
    loader.finish(0);
    EXPECT_EQ(renderer.frame()->width(), 100);
    ASSERT_EQ(loader.loads.size(), 2u);
    EXPECT_EQ(loader.loads[1].size, QSizeF(300, 10));
    loader.finish(1);
    EXPECT_EQ(renderer.frame()->width(), 300);
    EXPECT_EQ(frames.count(), 2);
    EXPECT_FALSE(renderer.isLoading());
}

TEST(BackgroundPreviewRenderer, AWishAlreadyShownOrOnItsWayCostsNothing) {
    ManualLoader loader;
    BackgroundPreviewRenderer renderer(loader.function());
    renderer.request(presetNamed("colorflow:a011"), QSizeF(1280, 800));
    renderer.request(presetNamed("colorflow:a011"), QSizeF(1280, 800));
    loader.finish(0);
    EXPECT_EQ(loader.loads.size(), 1u);
    renderer.request(presetNamed("colorflow:a011"), QSizeF(1280, 800));
    EXPECT_EQ(loader.loads.size(), 1u);
    // Half a pixel is another wish.
    renderer.request(presetNamed("colorflow:a011"), QSizeF(1280.5, 800));
    EXPECT_EQ(loader.loads.size(), 2u);
}

TEST(BackgroundPreviewRenderer, FrameMatchingComparesTheLibraryPreset) {
    ManualLoader loader;
    BackgroundPreviewRenderer renderer(loader.function());
    EXPECT_FALSE(renderer.frameMatching(presetNamed("colorflow:a011")).has_value());
    renderer.request(presetNamed("colorflow:a011"), QSizeF(10, 10));
    loader.finish(0);
    // Settings after the bar do not count: both ids reduce to "colorflow:a011", so the frame
    // matches despite the changed grain.
    EXPECT_TRUE(renderer.frameMatching(presetNamed("colorflow:a011|grain=0.3")).has_value());
    EXPECT_FALSE(renderer.frameMatching(presetNamed("colorflow:a003")).has_value());

    renderer.request(presetNamed("colorflow:a003|0.angle=45.0"), QSizeF(10, 10));
    loader.finish(1);
    EXPECT_TRUE(renderer.frameMatching(presetNamed("colorflow:a003")).has_value());

    // Empty pieces between bars are skipped and the first piece with text is the base; without one
    // there is no value.
    EXPECT_EQ(BackgroundPreviewRenderer::baseID("|x|y"), "x");
    EXPECT_FALSE(BackgroundPreviewRenderer::baseID("||").has_value());
    EXPECT_FALSE(BackgroundPreviewRenderer::baseID("").has_value());
}

TEST(BackgroundPreviewRenderer, ALateAnswerForAGoneRendererChangesNothing) {
    ManualLoader loader;
    auto renderer = std::make_unique<BackgroundPreviewRenderer>(loader.function());
    renderer->request(presetNamed("colorflow:a011"), QSizeF(10, 10));
    renderer->request(presetNamed("colorflow:a011"), QSizeF(20, 10));
    // The callback of load 0 lives on in the loader after the renderer is gone, and the 20 wide
    // wish is still waiting at this point.
    renderer.reset();
    loader.finish(0); // must neither crash nor start the waiting wish
    EXPECT_EQ(loader.loads.size(), 1u);
}
