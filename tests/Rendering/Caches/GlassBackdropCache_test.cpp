/*
 * Checks how the glass backdrop is made in two stages: a region of the canvas beneath the element
 * is rendered with a margin around it, then a crop in the element's own frame is cut from that
 * region. The counter regionsRendered and the images' cacheKey tell the stages apart, showing
 * whether a change cost a new render, a new crop or nothing. Elements earlier in the list lie
 * beneath later ones, so the index passed with the list decides what the glass can show. Other
 * tests cover the measures, the background's key text and how regions are dropped.
 */
#include "Rendering/Caches/GlassBackdropCache.h"

#include <QBuffer>
#include <QPainter>
#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

namespace {

using Type = CanvasElementKind::Type;

CanvasSettings solidCanvas(QColor color = QColor(20, 40, 200)) {
    CanvasSettings settings;
    settings.size = QSizeF(1280, 800);
    settings.background = CanvasBackground::solid;
    settings.solidColor = color;
    return settings;
}

CanvasElement element(Type type, QPointF centre, QSizeF size, bool glass = true) {
    CanvasElement made(QUuid::createUuid(), CanvasElementKind::of(type), centre, size);
    made.fill = ShapeFill::filled;
    made.material = glass ? SurfaceMaterial::liquidGlass : SurfaceMaterial::solid;
    made.color = Qt::red;
    return made;
}

// The colour the crop shows at a point of the element's own frame.
QColor cropAt(const QImage& crop, QPointF local) {
    // The crop is stored in device pixels, so a local point is multiplied by its ratio: (100, 50)
    // at ratio 2 reads pixel (200, 100).
    const double s = crop.devicePixelRatio();
    return crop.pixelColor(int(local.x() * s), int(local.y() * s));
}

// Each test gets a fresh fixture, so regionsRendered counts from zero. `glass` must be declared
// before `elements`, which is initialised from a copy of it. The copy keeps the id, so
// cache.region(glass.id) still finds the region after a test has changed elements[0].
class GlassBackdropCacheTest : public ::testing::Test {
protected:
    GlassBackdropCache cache;
    CanvasSettings settings = solidCanvas();
    CanvasElement glass = element(Type::rectangle, {640, 400}, {200, 100});
    QList<CanvasElement> elements{glass};

    // Passes a null screenshot, which the solid and transparent backgrounds used with this helper
    // do not need. The settings are read anew on each call, so a test can change them between two
    // calls.
    QImage backdrop(const QList<CanvasElement>& list, int index, double pixelScale = 2) {
        return cache.backdrop(list.at(index), list, index, settings, QImage(), pixelScale);
    }
};

TEST_F(GlassBackdropCacheTest, OnlyGlassOfTheGlassKindsGetsABackdrop) {
    EXPECT_FALSE(backdrop(elements, 0).isNull());
    for (const Type type : {Type::text, Type::arrow, Type::line, Type::counter, Type::ellipse}) {
        const QList<CanvasElement> list{element(type, {640, 400}, {200, 100})};
        EXPECT_FALSE(backdrop(list, 0).isNull()) << int(type);
    }
    for (const Type type :
         {Type::image, Type::emoji, Type::highlight, Type::draw, Type::blur, Type::magnifier}) {
        const QList<CanvasElement> list{element(type, {640, 400}, {200, 100})};
        EXPECT_TRUE(backdrop(list, 0).isNull()) << int(type);
    }
    const QList<CanvasElement> solid{element(Type::rectangle, {640, 400}, {200, 100}, false)};
    // A height of zero leaves no area to show, so even glass of a supported kind gets a null
    // image.
    const QList<CanvasElement> flat{element(Type::rectangle, {640, 400}, {200, 0})};
    EXPECT_TRUE(backdrop(solid, 0).isNull());
    EXPECT_TRUE(backdrop(flat, 0).isNull());
}

TEST_F(GlassBackdropCacheTest, RegionIsTheBoundsWithAMarginAtTheTargetDensity) {
    const QImage crop = backdrop(elements, 0);
    const auto region = cache.region(glass.id);
    ASSERT_TRUE(region);
    // The glass covers x 540 to 740 and y 350 to 450. A margin of 100 on each side gives x 440 to
    // 840 and y 250 to 550, which is 400 x 300 points, or 800 x 600 pixels at scale 2. The crop
    // leaves the margin out and is 200 x 100 points, so 400 x 200 pixels.
    EXPECT_EQ(region->rect, QRectF(440, 250, 400, 300));
    EXPECT_EQ(region->scale, 2);
    EXPECT_EQ(region->pixels, QSize(800, 600));
    EXPECT_EQ(crop.size(), QSize(400, 200));
    EXPECT_EQ(crop.devicePixelRatio(), 2);
    EXPECT_EQ(cropAt(crop, {100, 50}), settings.solidColor);

    // Drawn for a picture at scale 4, the glass is made at 4 pixels a point.
    const QImage sharp = backdrop(elements, 0, 4);
    EXPECT_EQ(sharp.size(), QSize(800, 400));
    EXPECT_EQ(cache.region(glass.id)->scale, 4);
}

TEST(GlassBackdropCacheMeasures, MarginAndScale) {
    const struct {
        QSizeF size;
        // The expected margins match half the longer side, held between 96 and 320: 40 / 2 = 20 is
        // raised to 96, 400 / 2 = 200 stays, and 1000 / 2 = 500 is cut to 320.
        double margin;
    } margins[] = {{{40, 40}, 96}, {{400, 300}, 200}, {{1000, 200}, 320}};
    for (const auto& m : margins) {
        EXPECT_EQ(GlassBackdropCache::regionMargin(QRectF(QPointF(), m.size)), m.margin);
    }
    const struct {
        QSizeF size;
        double pixelScale;
        // The expected scales match a limit of 3.2 million pixels for a region, with 1 as the
        // lowest scale. 800 x 1000 at 2 uses exactly 3.2 million and keeps its scale, while 1000 x
        // 1000 at 2 would need 4 million and drops to the root of 3.2. 4000 x 4000 is over the
        // limit even at 1 but goes no lower.
        double scale;
    } scales[] = {
        {{1000, 1000}, 2, std::sqrt(3.2)},
        {{800, 1000}, 2, 2},
        {{400, 300}, 4, 4},
        {{400, 300}, 1, 1},
        {{400, 300}, 0.5, 1},
        {{4000, 4000}, 2, 1},
    };
    for (const auto& s : scales) {
        EXPECT_NEAR(GlassBackdropCache::regionScale(QRectF(QPointF(), s.size), s.pixelScale), s.scale, 1e-12)
            << s.size.width() << " at " << s.pixelScale;
    }
}

TEST_F(GlassBackdropCacheTest, MovingWithinTheRegionOnlyCutsANewCrop) {
    const QImage first = backdrop(elements, 0);
    EXPECT_EQ(cache.regionsRendered(), 1);
    // QImage copies that share their pixels have the same cacheKey, so equal keys show that the
    // stored crop was handed out again and not cut anew.
    EXPECT_EQ(backdrop(elements, 0).cacheKey(), first.cacheKey()) << "nothing changed: the same crop";

    elements[0].position += QPointF(50, 0);
    const QImage moved = backdrop(elements, 0);
    EXPECT_EQ(cache.regionsRendered(), 1);
    EXPECT_NE(moved.cacheKey(), first.cacheKey());

    // Around the centre x 690, a 200 x 100 box turned by 45 degrees reaches about 106 points each
    // way: x 584 to 796 and y 294 to 506. That is inside the region's 440 to 840 and 250 to 550.
    elements[0].rotation = std::numbers::pi / 4;
    backdrop(elements, 0);
    EXPECT_EQ(cache.regionsRendered(), 1) << "the turned bounds still fit the region";

    elements[0].rotation = 0;
    // The centre is now at x 790, so the bounds reach 890 and pass the region's right edge at 840.
    elements[0].position += QPointF(100, 0);
    backdrop(elements, 0);
    EXPECT_EQ(cache.regionsRendered(), 2) << "150 points away the bounds leave the region";

    // The glass's own colour and opacity are no part of either key.
    const QImage kept = backdrop(elements, 0);
    elements[0].color = Qt::green;
    elements[0].opacity = 0.5;
    EXPECT_EQ(backdrop(elements, 0).cacheKey(), kept.cacheKey());
}

TEST_F(GlassBackdropCacheTest, ChangesBeneathOrToTheBackgroundRenderTheRegionAgain) {
    CanvasElement below(QUuid::createUuid(), CanvasElementKind::ofText(QStringLiteral("Note")), {600, 400},
                        {120, 50});
    CanvasElement above = below;
    above.id = QUuid::createUuid();
    QList<CanvasElement> list{below, glass, above};
    backdrop(list, 1);
    int rendered = cache.regionsRendered();
    // Moves `rendered` on after each step, so a step is judged only by the render it caused
    // itself. The steps build on each other and their order matters.
    const auto expectRender = [&](bool again, const char* what) {
        backdrop(list, 1);
        EXPECT_EQ(cache.regionsRendered(), rendered + (again ? 1 : 0)) << what;
        rendered = cache.regionsRendered();
    };
    list[2].kind.text = QStringLiteral("Edited above");
    expectRender(false, "a note above the glass");
    list[0].kind.text = QStringLiteral("Edited below");
    expectRender(true, "a note beneath the glass");
    list[0].isLocked = true;
    expectRender(false, "locking changes no look");
    settings.solidColor = Qt::yellow;
    expectRender(true, "the solid colour");
    settings.showShadow = false;
    expectRender(true, "the shadow switch");
    list[0].position = QPointF(100, 100);
    expectRender(true, "the note moved out from under the glass");
    // The note is 120 x 50, so around (100, 100) and (120, 100) it stays far from the region,
    // which starts at x 440 and y 250. Moving between two places outside the region changes
    // nothing the glass can show.
    list[0].position = QPointF(120, 100);
    expectRender(false, "a note moving elsewhere");
}

TEST(GlassBackdropCacheSettings, TextTellsEveryBackgroundApart) {
    CanvasSettings settings = solidCanvas();
    const QString plain = GlassBackdropCache::settingsText(settings, QImage());
    CanvasSettings pictured = settings;
    pictured.background = CanvasBackground::image;
    QImage red(4, 4, QImage::Format_ARGB32);
    red.fill(Qt::red);
    QByteArray png;
    {
        // The inner scope ends the buffer's life before `png` is used, so the writing is finished
        // when the bytes are read.
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        red.save(&buffer, "PNG");
    }
    pictured.customImage = CustomBackgroundImage::fromData(std::nullopt, png);
    CanvasSettings otherPicture = pictured;
    otherPicture.customImage = CustomBackgroundImage::fromData(std::nullopt, png);
    EXPECT_NE(GlassBackdropCache::settingsText(pictured, QImage()),
              GlassBackdropCache::settingsText(otherPicture, QImage()))
        << "another picture, even with the same pixels, is another background";

    CanvasSettings blurred = settings;
    blurred.background = CanvasBackground::blurred;
    QImage one(4, 4, QImage::Format_ARGB32);
    one.fill(Qt::blue);
    // copy() makes a separate image with its own cacheKey. A plain assignment would share the
    // pixels and the key, and the two could not stand for different screenshots.
    QImage two = one.copy();
    EXPECT_NE(GlassBackdropCache::settingsText(blurred, one), GlassBackdropCache::settingsText(blurred, two))
        << "a blurred backdrop follows the screenshot it is made from";
    EXPECT_EQ(GlassBackdropCache::settingsText(settings, one), plain) << "other kinds ignore the screenshot";
}

TEST_F(GlassBackdropCacheTest, ShowsWhatLiesBeneathInTheElementsOwnTurnedFrame) {
    // A red block under the left half of the glass.
    CanvasElement block = element(Type::rectangle, {590, 400}, {100, 100}, false);
    block.cornerRadius = 0;
    QList<CanvasElement> list{block, glass};
    const QImage straight = backdrop(list, 1);
    EXPECT_EQ(cropAt(straight, {20, 50}), QColor(Qt::red));
    EXPECT_EQ(cropAt(straight, {180, 50}), settings.solidColor);

    // Turned a quarter: the frame's top now lies on the right of the canvas, so the red (on the
    // canvas's left) is at the frame's bottom... of a 200 × 100 frame whose centre is the same.
    list[1].rotation = std::numbers::pi / 2;
    const QImage turned = backdrop(list, 1);
    // Local (100, 90) is 40 points below the centre. The quarter turn carries that to 40 points
    // left of it, canvas (600, 400), over the block. Local (100, 10) lands at (680, 400), on the
    // bare background.
    EXPECT_EQ(cropAt(turned, {100, 90}), QColor(Qt::red));
    EXPECT_EQ(cropAt(turned, {100, 10}), settings.solidColor);
}

TEST_F(GlassBackdropCacheTest, GlassNeverShowsWhatARedactionHides) {
    CanvasElement secret = element(Type::rectangle, {640, 400}, {60, 30}, false);
    // The redaction is 80 x 50 around the same centre as the 60 x 30 secret, so it covers it
    // fully. It comes after the secret and before the glass in the list, so the backdrop has to
    // include both.
    CanvasElement redaction = element(Type::blur, {640, 400}, {80, 50}, false);
    redaction.redaction = RedactionMode::block;
    redaction.color = Qt::black;
    QList<CanvasElement> list{secret, redaction, glass};
    const QImage crop = backdrop(list, 2);
    EXPECT_NE(cropAt(crop, {100, 50}), QColor(Qt::red));
}

TEST_F(GlassBackdropCacheTest, CutAtTheCanvasEdgesAndNothingOutsideIt) {
    QList<CanvasElement> list{element(Type::rectangle, {20, 400}, {100, 100})};
    EXPECT_FALSE(backdrop(list, 0).isNull());
    // The bounds run from x -30 to 70, and the margin would take the region further left still. It
    // is cut at the canvas edge, so it starts at 0. At x -400 no part of the glass or its margin
    // reaches the canvas and the result is null.
    EXPECT_EQ(cache.region(list[0].id)->rect.left(), 0);
    list[0].position = QPointF(-400, 400);
    EXPECT_TRUE(backdrop(list, 0).isNull());
}

TEST_F(GlassBackdropCacheTest, TransparentCanvasesLeaveTheRegionClear) {
    settings.background = CanvasBackground::transparent;
    EXPECT_EQ(backdrop(elements, 0).pixelColor(10, 10).alpha(), 0);
    settings.background = CanvasBackground::solid;
    EXPECT_EQ(backdrop(elements, 0).pixelColor(10, 10).alpha(), 255);
}

TEST(GlassBackdropCacheBudget, TheNewestStaysWhenItAloneIsOverBudget) {
    // A 100 x 100 element with a margin of 96 gives a region of 292 x 292 pixels at scale 1, far
    // over 1024 bytes. The second region therefore pushes out the first but must stay itself, or
    // the caller would get no backdrop.
    GlassBackdropCache small(1024);
    const CanvasSettings settings = solidCanvas();
    QList<CanvasElement> list{element(Type::rectangle, {300, 300}, {100, 100}),
                              element(Type::rectangle, {900, 500}, {100, 100})};
    small.backdrop(list[0], list, 0, settings, QImage(), 1);
    EXPECT_EQ(small.regionCount(), 1);
    EXPECT_FALSE(small.backdrop(list[1], list, 1, settings, QImage(), 1).isNull());
    EXPECT_EQ(small.regionCount(), 1);
    EXPECT_TRUE(small.region(list[1].id));
    EXPECT_FALSE(small.region(list[0].id));
}

TEST(GlassBackdropCacheBudget, ASweepAtCapacityDropsOnlyElementsThatAreGone) {
    GlassBackdropCache cache(GlassBackdropCache::sharedByteBudget, 3);
    const CanvasSettings settings = solidCanvas();
    QList<CanvasElement> list;
    for (int i = 0; i < 4; ++i) {
        list.append(element(Type::rectangle, {100.0 + 250 * i, 300}, {40, 40}));
    }
    for (int i = 0; i < 3; ++i) {
        cache.backdrop(list[i], list, i, settings, QImage(), 1);
    }
    const CanvasElement deleted = list.takeAt(0);
    // After takeAt(0) the list has moved up by one, so index 2 is the fourth element, which has no
    // region yet. Adding it at capacity starts the sweep, which compares the stored ids with the
    // list passed in and drops the deleted one.
    cache.backdrop(list[2], list, 2, settings, QImage(), 1);
    EXPECT_EQ(cache.regionCount(), 3);
    EXPECT_FALSE(cache.region(deleted.id));
    // At capacity with every element present, nothing is dropped.
    list.append(element(Type::rectangle, {1100, 600}, {40, 40}));
    cache.backdrop(list[3], list, 3, settings, QImage(), 1);
    // The capacity of 3 only starts a sweep and is no hard limit: with four elements present, four
    // regions stay, as the byte budget has room.
    EXPECT_EQ(cache.regionCount(), 4);
}

TEST_F(GlassBackdropCacheTest, PurgeRendersEveryRegionAnew) {
    backdrop(elements, 0);
    cache.purge();
    EXPECT_EQ(cache.regionCount(), 0);
    EXPECT_EQ(cache.storedBytes(), 0);
    backdrop(elements, 0);
    // purge empties the regions but does not reset the render counter: one render before it and
    // one after make 2.
    EXPECT_EQ(cache.regionsRendered(), 2);
}

} // namespace
