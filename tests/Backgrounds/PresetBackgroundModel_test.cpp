#include "Backgrounds/PresetBackgroundModel.h"
#include "Backgrounds/PresetThumbnailModel.h"
#include "support/FakeViewTimers.h"

#include <QCoreApplication>
#include <atomic>
#include <gtest/gtest.h>

namespace {

BackgroundPreset featuredPresetAs(const QString& id) {
    BackgroundPreset p = BackgroundPreset::featured().front();
    p.id = id;
    return p;
}

// A render cache whose renders are plain fills, counted; while `fails`, renders give no picture.
struct CountingCache {
    std::atomic<int> renders{0};
    std::atomic<bool> fails{false};
    BackgroundRenderCache cache{[this](const MeshDocument&, int width, int height) {
        ++renders;
        if (fails) {
            return QImage();
        }
        QImage image(width, height, QImage::Format_RGBX8888);
        image.fill(Qt::darkCyan);
        return image;
    }};
    // Lets the renders finish and their answers arrive, and the loads those answers start.
    void settle() {
        for (int round = 0; round < 4; ++round) {
            cache.waitForRenders();
            QCoreApplication::processEvents();
        }
    }
};

using Source = PresetBackgroundModel::PictureSource;
using Presentation = PresetBackgroundModel::Presentation;

} // namespace

TEST(PresetBackgroundModel, LiveOnlyWhenAllowedOnScreenWithARendererThatHasNotFailed) {
    struct Row {
        bool usesLive, synchronous, failed, renderer;
        Presentation expected;
    };
    const Row rows[] = {
        {true, false, false, true, Presentation::live},
        {false, false, false, true, Presentation::pictures},
        {true, true, false, true, Presentation::pictures},
        {true, false, true, true, Presentation::pictures},
        {true, false, false, false, Presentation::pictures},
    };
    CountingCache counting;
    FakeClock clock;
    for (const Row& row : rows) {
        PresetBackgroundModel model(clock.factory(), &counting.cache);
        model.setPreset(featuredPresetAs("colorflow:a"));
        model.setUsesLiveBackground(row.usesLive);
        model.setRendersSynchronously(row.synchronous);
        model.setHasLiveRenderer(row.renderer);
        if (row.failed) {
            model.reportLiveFailure();
        }
        EXPECT_EQ(model.presentation(), row.expected) << row.usesLive << row.synchronous << row.failed;
        model.setUsesLiveBackground(true); // a failure holds for good
        EXPECT_EQ(model.presentation() == Presentation::live,
                  row.renderer && !row.synchronous && !row.failed);
    }
}

TEST(PresetBackgroundModel, PicturesComeFromTheCacheASynchronousRenderThePreviewOrAPlaceholder) {
    CountingCache counting;
    FakeClock clock;
    PresetBackgroundModel model(clock.factory(), &counting.cache);
    model.setSize(QSizeF(100, 100), QSizeF(1600, 1000));
    model.setDisplayScale(5);
    // Shown at half the render size: a picture of half the render size.
    EXPECT_EQ(model.targetPixelSize(), QSize(800, 500));

    // Off-screen: the full target, rendered on the spot.
    model.setRendersSynchronously(true);
    model.setPreset(featuredPresetAs("colorflow:sync"));
    PresetBackgroundModel::Picture picture = model.picture();
    EXPECT_EQ(picture.source, Source::synchronous);
    EXPECT_EQ(picture.image.size(), QSize(800, 500));

    // On screen, nothing cached: a placeholder of at most 320 pixels while the full one renders.
    model.setRendersSynchronously(false);
    model.setPreset(featuredPresetAs("colorflow:b"));
    picture = model.picture();
    EXPECT_EQ(picture.source, Source::placeholder);
    EXPECT_EQ(picture.image.size(), QSize(320, 200));
    counting.settle();
    picture = model.picture();
    EXPECT_EQ(picture.source, Source::cached);
    EXPECT_EQ(picture.image.size(), QSize(800, 500));

    // An adjustment of b: the frame of b stands in, never a placeholder.
    model.setPreset(featuredPresetAs("colorflow:b|grain=0.5"));
    EXPECT_EQ(model.picture().source, Source::previewFrame);
    // A new adjusted preset with no frame of its base renders in full at once.
    model.setPreset(featuredPresetAs("colorflow:c|grain=0.5"));
    picture = model.picture();
    EXPECT_EQ(picture.source, Source::placeholder);
    EXPECT_EQ(picture.image.size(), QSize(800, 500));
}

TEST(PresetBackgroundModel, ASizeChangeOfTheSamePresetWaitsUntilTheSizeIsStill) {
    CountingCache counting;
    FakeClock clock;
    PresetBackgroundModel model(clock.factory(), &counting.cache);
    model.setSize(QSizeF(400, 250));
    model.setPreset(featuredPresetAs("colorflow:d"));
    EXPECT_EQ(model.shownPixelSize(), QSize(400, 250)); // a new preset commits at once
    counting.settle();

    for (int width = 410; width <= 500; width += 10) {
        model.setSize(QSizeF(width, 250));
        clock.advance(100);
        EXPECT_EQ(model.shownPixelSize(), QSize(400, 250)) << width; // the old picture, stretched
    }
    EXPECT_TRUE(model.isWaiting());
    clock.advance(PresetBackgroundModel::debounceMilliseconds);
    EXPECT_EQ(model.shownPixelSize(), QSize(500, 250));
    counting.settle();

    // A size already cached commits at once.
    model.setSize(QSizeF(400, 250));
    EXPECT_FALSE(model.isWaiting());
    EXPECT_EQ(model.shownPixelSize(), QSize(400, 250));
    EXPECT_EQ(model.picture().source, Source::cached);
}

TEST(PresetThumbnailModel, OneRenderPerTileAndAPrefetchAfterAStillHover) {
    CountingCache counting;
    FakeClock clock;
    const BackgroundPreset& library = BackgroundPreset::featured().front();
    PresetThumbnailModel tile(library, QSizeF(640, 400), clock.factory(), &counting.cache);
    EXPECT_TRUE(tile.thumbnail().isNull());
    tile.appear();
    counting.settle();
    EXPECT_EQ(tile.landed(), 1);
    EXPECT_EQ(tile.thumbnail().size(), QSize(168, 112));

    // A second tile of the same preset finds it cached and asks for nothing.
    PresetThumbnailModel twin(library, std::nullopt, clock.factory(), &counting.cache);
    twin.appear();
    counting.settle();
    EXPECT_EQ(twin.landed(), 0);
    EXPECT_EQ(counting.renders, 1);

    // Hover: too short does nothing; long enough renders the canvas size in the background.
    tile.setHovered(true);
    clock.advance(PresetThumbnailModel::hoverMilliseconds - 1);
    tile.setHovered(false);
    clock.advance(1000);
    counting.settle();
    EXPECT_EQ(counting.renders, 1);
    tile.setHovered(true);
    clock.advance(PresetThumbnailModel::hoverMilliseconds);
    counting.settle();
    EXPECT_EQ(counting.renders, 2);
    EXPECT_FALSE(
        counting.cache.cachedImage(library, BackgroundRenderCache::fullSizeCap, QSizeF(640, 400)).isNull());

    // Without a canvas size, or for an unknown preset, hovering prefetches nothing.
    twin.setHovered(true);
    PresetThumbnailModel stranger(featuredPresetAs("colorflow:unknown"), QSizeF(640, 400), clock.factory(),
                                  &counting.cache);
    stranger.setHovered(true);
    clock.advance(1000);
    counting.settle();
    EXPECT_EQ(counting.renders, 2);
}

// A tile painted without its thumbnail (not rendered yet, or given back by a memory release since)
// asks for it, once until it lands; a render that gave no picture is not asked for at every paint.
TEST(PresetThumbnailModel, PaintingWithoutTheThumbnailAsksForItOnceUntilItLands) {
    CountingCache counting;
    FakeClock clock;
    PresetThumbnailModel tile(BackgroundPreset::featured().front(), std::nullopt, clock.factory(),
                              &counting.cache);
    tile.appear();
    counting.settle();
    ASSERT_EQ(counting.renders, 1);

    counting.cache.purge({});
    EXPECT_TRUE(tile.thumbnailToPaint().isNull());
    EXPECT_TRUE(tile.thumbnailToPaint().isNull());
    counting.settle();
    EXPECT_EQ(counting.renders, 2) << "two paints before it landed asked once";
    EXPECT_EQ(tile.landed(), 2);
    EXPECT_EQ(tile.thumbnailToPaint().size(), QSize(168, 112));
    counting.settle();
    EXPECT_EQ(counting.renders, 2) << "a tile painted with its thumbnail asks for nothing";

    counting.fails = true;
    counting.cache.purge({});
    EXPECT_TRUE(tile.thumbnailToPaint().isNull());
    counting.settle();
    EXPECT_EQ(counting.renders, 3);
    tile.thumbnailToPaint();
    counting.settle();
    EXPECT_EQ(counting.renders, 3) << "painting after a failed render asks no more";
    counting.fails = false;
    tile.appear();
    counting.settle();
    EXPECT_EQ(counting.renders, 4) << "coming into view again tries again";
    EXPECT_FALSE(tile.thumbnailToPaint().isNull());
}
