/*
 * Fills the application's shared render caches, triggers a purge through one of the watch's ways
 * in, and counts what is left. A partial purge may keep the render of the open document's preset,
 * while a full one keeps none, and the smaller caches are emptied by both. The ways in are a
 * direct purge, a rise in memory pressure, the idle cleanup and a picture arriving after work. The
 * watch and the caches are shared between tests, so each test starts the watch with its own
 * document and puts back the reader or scale it changed.
 */
#include "Backgrounds/BackgroundRenderCache.h"
#include "Backgrounds/BlurredBackdropCache.h"
#include "Backgrounds/GalleryBackground.h"
#include "Document/Document/CanvasDocument.h"
#include "Document/Element/CroppedPictureCache.h"
#include "Rendering/Caches/ArrowRenderCache.h"
#include "Rendering/Caches/HighlightPathCache.h"
#include "Rendering/Caches/MemoryPressureWatch.h"
#include "Rendering/Caches/NoteTextLayoutCache.h"
#include "Rendering/Painters/CanvasPainter.h"

#include <QGuiApplication>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

// Fills every cache the purge empties: two preset renders (the canvas's and another), one arrow,
// one highlight path, one blurred backdrop, one note layout and one cropped picture.
void fillCaches(const CanvasSettings& settings) {
    BackgroundRenderCache& backgrounds = BackgroundRenderCache::shared();
    // Starts from an empty cache, so the count of 2 below comes from these two renders and not
    // from an earlier test.
    backgrounds.purge({});
    backgrounds.image(canvasPreset(settings), BackgroundRenderCache::fullSizeCap, settings.size);
    const BackgroundPreset& other = BackgroundPreset::all().back();
    backgrounds.image(other, BackgroundRenderCache::fullSizeCap, QSizeF(24, 16));
    ASSERT_EQ(backgrounds.cachedKeys().size(), 2u);
    const CanvasElement arrow(QUuid::createUuid(), CanvasElementKind::ofArrow({0, 0}, {1, 1}), {50, 50},
                              {40, 40});
    ArrowRenderCache::shared().render(arrow, arrow.kind.start, arrow.kind.end, arrow.size);
    HighlightPathCache::shared().path({{0, 0}, {1, 1}}, QRectF(0, 0, 10, 10));
    // Static, so repeated calls use the same image with the same cacheKey instead of a new
    // screenshot each time.
    static const QImage screenshot = [] {
        QImage image(16, 16, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        return image;
    }();
    BlurredBackdropCache::shared().image(screenshot, BlurredBackdropTone::darken);
    cachedCroppedImage(screenshot, QRectF(0, 0, 0.5, 0.5));
    const CanvasElement note(QUuid::createUuid(), CanvasElementKind::ofText("Note"), {50, 50}, {80, 40});
    NoteTextLayoutCache::shared().layout(note, note.kind.text, note.color);
}

CanvasSettings presetCanvas() {
    CanvasSettings settings;
    settings.size = QSizeF(32, 20);
    settings.background = CanvasBackground::preset;
    settings.setPresetID(BackgroundPreset::all().front().id);
    return settings;
}

// Leaves out BackgroundRenderCache, since what may remain there depends on the kind of purge. Each
// test checks that one itself.
void expectCachesEmpty() {
    EXPECT_EQ(ArrowRenderCache::shared().count(), 0);
    EXPECT_EQ(HighlightPathCache::shared().count(), 0);
    EXPECT_EQ(BlurredBackdropCache::shared().count(), 0);
    EXPECT_EQ(NoteTextLayoutCache::shared().count(), 0);
    EXPECT_EQ(CroppedPictureCache::shared().count(), 0);
}

TEST(MemoryPressureWatch, PartialPurgeKeepsOnlyTheOpenCanvasPreset) {
    CanvasDocument document;
    document.setSettings(presetCanvas());
    MemoryPressureWatch& watch = MemoryPressureWatch::shared();
    watch.start(&document);

    fillCaches(document.settings());
    watch.purge(false);
    const std::vector<BackgroundRenderCache::Key> kept = BackgroundRenderCache::shared().cachedKeys();
    // Must be an ASSERT: front() on an empty vector is undefined, so the test has to stop here if
    // nothing was kept.
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept.front().id, canvasPreset(document.settings()).id);
    expectCachesEmpty();

    fillCaches(document.settings());
    watch.purge(true);
    EXPECT_TRUE(BackgroundRenderCache::shared().cachedKeys().empty());
    expectCachesEmpty();

    // Any other background kind keeps nothing.
    CanvasSettings solid = document.settings();
    solid.background = CanvasBackground::solid;
    // The caches are filled while the document still has its preset, and only then does the
    // background become solid. The preset's render is thus present but no longer belongs to the
    // open canvas, and the partial purge drops it too.
    fillCaches(document.settings());
    document.setSettings(solid);
    watch.purge(false);
    EXPECT_TRUE(BackgroundRenderCache::shared().cachedKeys().empty());
}

TEST(MemoryPressureWatch, PurgesWhenThePressureRises) {
    CanvasDocument document;
    document.setSettings(presetCanvas());
    MemoryPressureWatch& watch = MemoryPressureWatch::shared();
    watch.start(&document);
    MemoryPressureLevel level = MemoryPressureLevel::normal;
    // The reader captures `level` by reference, so changing the variable is enough to set what the
    // next checkPressure sees.
    watch.setPressureReader([&] { return level; });

    fillCaches(document.settings());
    watch.checkPressure();
    EXPECT_EQ(BackgroundRenderCache::shared().cachedKeys().size(), 2u);

    level = MemoryPressureLevel::warning;
    // Going from normal to warning is a rise and purges partially: of the two preset renders, the
    // canvas's own stays.
    watch.checkPressure();
    EXPECT_EQ(BackgroundRenderCache::shared().cachedKeys().size(), 1u);
    expectCachesEmpty();

    // A lasting warning does not purge again; a critical shortage empties everything.
    fillCaches(document.settings());
    watch.checkPressure();
    EXPECT_EQ(BackgroundRenderCache::shared().cachedKeys().size(), 2u);
    level = MemoryPressureLevel::critical;
    watch.checkPressure();
    EXPECT_TRUE(BackgroundRenderCache::shared().cachedKeys().empty());
    // The shared watch outlives this test, and the reader above refers to a local variable. It has
    // to be replaced before the test returns.
    watch.setPressureReader([] { return readMemoryPressure().level(); });
}

TEST(MemoryPressureWatch, IdleCleanupWaitsAndKeepsAnOpenCanvasWhileActive) {
    CanvasDocument document;
    document.setSettings(presetCanvas());
    MemoryPressureWatch& watch = MemoryPressureWatch::shared();
    watch.start(&document);

    watch.scheduleIdleCleanup();
    EXPECT_TRUE(watch.isIdleCleanupPending());
    // Becoming active cancels the wait.
    Q_EMIT qGuiApp->applicationStateChanged(Qt::ApplicationActive);
    EXPECT_FALSE(watch.isIdleCleanupPending());
    Q_EMIT qGuiApp->applicationStateChanged(Qt::ApplicationInactive);
    EXPECT_TRUE(watch.isIdleCleanupPending());

    // The test program is never the active application: an empty canvas purges everything.
    fillCaches(document.settings());
    // Runs the cleanup directly instead of waiting for its timer.
    watch.runIdleCleanup();
    EXPECT_TRUE(BackgroundRenderCache::shared().cachedKeys().empty());
    // A canvas with elements keeps its preset.
    document.setElements(
        {CanvasElement(QUuid::createUuid(), CanvasElementKind::ofCounter(1), {5, 5}, {4, 4})});
    fillCaches(document.settings());
    watch.runIdleCleanup();
    EXPECT_EQ(BackgroundRenderCache::shared().cachedKeys().size(), 1u);
    // Cancels any wait still left from the inactive signal, so no cleanup starts in the middle of
    // a later test.
    Q_EMIT qGuiApp->applicationStateChanged(Qt::ApplicationActive);
}

TEST(MemoryPressureWatch, ARenderLandingWhileWorkIsUnderWayReleasesNothingUntilItEnds) {
    CanvasDocument document;
    document.setSettings(presetCanvas());
    MemoryPressureWatch& watch = MemoryPressureWatch::shared();
    watch.start(&document);
    fillCaches(document.settings());
    {
        // Work counts as under way while these objects live. Both are destroyed at the closing
        // brace, so the pictureArrived inside the block has to hold its release back and the one
        // after it can act at once.
        const MemoryPressureWatch::WorkUnderWay placing;
        const MemoryPressureWatch::WorkUnderWay another;
        watch.pictureArrived();
        EXPECT_EQ(BackgroundRenderCache::shared().cachedKeys().size(), 2u);
        EXPECT_TRUE(watch.isReleaseAfterWorkPending()) << "the release follows the work";
    }
    watch.pictureArrived();
    // Asks only for fewer than 2, because the canvas's own preset may stay after the release.
    EXPECT_LT(BackgroundRenderCache::shared().cachedKeys().size(), 2u)
        << "with the work ended, a landing render's leftovers go at once";
}

TEST(MemoryPressureWatch, PartialPurgeKeepsThePresetAsPaintedOnAScreenOfScale2) {
    CanvasDocument document;
    document.setSettings(presetCanvas());
    MemoryPressureWatch& watch = MemoryPressureWatch::shared();
    watch.start(&document);
    // The partial purge has to work out the same cache key that painting used, and that key
    // depends on the screen's scale. The 32 x 20 canvas is painted below as 64 x 40 pixels with a
    // ratio of 2, so the watch is told 2 as well.
    watch.setScreenPixelScale(2);

    BackgroundRenderCache::shared().purge({});
    QImage screen((document.settings().size * 2).toSize(), QImage::Format_ARGB32_Premultiplied);
    screen.setDevicePixelRatio(2);
    {
        QPainter painter(&screen);
        paintCanvas(painter, CanvasContent::forDocument({}, document.settings()));
    }
    const std::vector<BackgroundRenderCache::Key> painted = BackgroundRenderCache::shared().cachedKeys();
    // Painting must leave exactly one key, or comparing the whole list after the purge would not
    // show that the painted preset itself was kept.
    ASSERT_EQ(painted.size(), 1u);
    watch.purge(false);
    EXPECT_TRUE(BackgroundRenderCache::shared().cachedKeys() == painted);
    // Leaves the shared watch at scale 1 for the tests that run after this one.
    watch.setScreenPixelScale(1);
}

} // namespace
