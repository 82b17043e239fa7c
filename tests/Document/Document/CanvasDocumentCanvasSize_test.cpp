/*
 * Checks how a document sizes, zooms, pans, grows and trims its canvas, comparing settings, pan
 * and element positions with values worked out by hand. An element's position is its centre while
 * content is measured by its edges, so half a width or height enters many of the expected numbers.
 * Growing and trimming shift the elements along with the canvas edge, and both can be undone. The
 * trim tests set their own padding first, because the resulting size depends on it.
 */
#include "Document/DocumentFixture.h"
#include "Document/GeometryPrinters.h"

#include <QSignalSpy>
#include <cmath>
#include <limits>

using CanvasSizeTest = DocumentTest;

TEST_F(CanvasSizeTest, ExplicitSizesAreClampedAndAnUnchangedSizeAsksNothing) {
    // Sides are held to 200 through 8000, so 100 rises and 9000 drops. Asking for the clamped size
    // again must leave the fit counter and the pan alone, while a real change resets the pan.
    document->setCanvasSize(100, 9000);
    EXPECT_EQ(document->settings().size, QSizeF(200, 8000));
    const int fits = document->fitRequest();
    document->setPanOffset(QSizeF(5, 5));
    document->setCanvasSize(200, 8000);
    EXPECT_EQ(document->fitRequest(), fits);
    EXPECT_EQ(document->panOffset(), QSizeF(5, 5));
    document->setCanvasSize(std::numeric_limits<double>::quiet_NaN(), 500);
    EXPECT_EQ(document->settings().size, QSizeF(200, 500));
    EXPECT_EQ(document->panOffset(), QSizeF(0, 0));
}

TEST_F(CanvasSizeTest, ZoomKeepsThePointUnderThePointer) {
    const QSizeF view(1000, 700);
    const QPointF pointer(300, 200);
    const QPointF before = document->canvasPoint(pointer, view);
    // The requested 10 is capped at 4, and the pan must follow from the capped zoom or the point
    // would drift.
    document->zoomAround(10, pointer, view);
    EXPECT_EQ(document->zoom(), 4);
    const QPointF after = document->canvasPoint(pointer, view);
    EXPECT_NEAR(after.x(), before.x(), 1e-9);
    EXPECT_NEAR(after.y(), before.y(), 1e-9);

    document->setPanOffset(QSizeF(3, 4));
    document->zoomAround(0.5, pointer, QSizeF(0, 700));
    EXPECT_EQ(document->zoom(), 0.5);
    EXPECT_EQ(document->panOffset(), QSizeF(3, 4));
}

TEST_F(CanvasSizeTest, PanIsHeldSoPartOfTheCanvasStaysInView) {
    document->setCanvasSize(1280, 800);
    document->setZoom(1);
    document->setPanOffset(QSizeF(5000, -5000));
    // The canvas is centred in the view, so a pan of 640 + 500 = 1140 would push it just out of
    // sight. The limit of 1050 leaves a strip of 90 in view; vertically 400 + 300 - 90 gives 610.
    document->clampPan(QSizeF(1000, 600));
    EXPECT_EQ(document->panOffset(), QSizeF(1050, -610));
    document->setPanOffset(QSizeF(5000, 0));
    document->clampPan(QSizeF(0, 600));
    EXPECT_EQ(document->panOffset(), QSizeF(5000, 0));
}

TEST_F(CanvasSizeTest, ContentBoundsAndOverflowIgnoreHiddenElements) {
    document->setCanvasSize(1000, 800);
    EXPECT_FALSE(document->contentBounds());
    addRect(QPointF(-500, 100), QSizeF(40, 40), [](CanvasElement& e) { e.isHidden = true; });
    EXPECT_FALSE(document->contentBounds());
    EXPECT_FALSE(document->contentOverflowsCanvas());
    addRect(QPointF(100, 100), QSizeF(40, 40));
    EXPECT_EQ(document->contentBounds(), QRectF(80, 80, 40, 40));
    EXPECT_FALSE(document->contentOverflowsCanvas());
}

TEST_F(CanvasSizeTest, ExpandGrowsAroundContentKeepingItStillOnScreen) {
    document->setCanvasSize(1000, 800);
    document->setZoom(2);
    // The left edge is 9.8 - 20 = -10.2, so the canvas grows by the next whole number, 11.
    // Position and callout target both shift by that amount.
    const QUuid id =
        addRect(QPointF(9.8, 400), QSizeF(40, 40), [](CanvasElement& e) { e.calloutTarget = QPointF(1, 1); });
    const QSizeF view(1200, 900);
    // Screen position is view centre plus pan plus the distance from the canvas centre times the
    // zoom. The centre moves by 5.5 and the element by 11, so at zoom 2 the pan must change by
    // -11.
    const QPointF onScreenBefore = QPointF(view.width() / 2, view.height() / 2) +
                                   QPointF(document->panOffset().width(), document->panOffset().height()) +
                                   (QPointF(9.8, 400) - QPointF(500, 400)) * 2;
    document->setShowsCanvasExpansionSuggestion(true);
    document->expandCanvas();
    EXPECT_FALSE(document->showsCanvasExpansionSuggestion());
    EXPECT_EQ(document->settings().size, QSizeF(1011, 800));
    EXPECT_EQ(get(id).position, QPointF(20.8, 400));
    EXPECT_EQ(get(id).calloutTarget, QPointF(12, 1));
    const QPointF onScreenAfter = QPointF(view.width() / 2, view.height() / 2) +
                                  QPointF(document->panOffset().width(), document->panOffset().height()) +
                                  (get(id).position - QPointF(505.5, 400)) * 2;
    EXPECT_NEAR(onScreenAfter.x(), onScreenBefore.x(), 1e-9);
    EXPECT_EQ(document->undoMenuTitle(), QStringLiteral("Undo Expand Canvas"));

    // Nothing sticking out: the offer goes away and no step is recorded.
    const qsizetype steps = document->undoStack().size();
    document->setShowsCanvasExpansionSuggestion(true);
    document->expandCanvas();
    EXPECT_FALSE(document->showsCanvasExpansionSuggestion());
    EXPECT_EQ(document->undoStack().size(), steps);
}

TEST_F(CanvasSizeTest, GrowthStopsAtTheLargestSideLeftAndTopFirst) {
    document->setCanvasSize(7990, 800);
    addRect(QPointF(-10, 400), QSizeF(40, 40));
    addRect(QPointF(8000, 400), QSizeF(40, 40));
    // Content runs from -30 to 8020, too wide for 8000, and just 10 of growth is left. Once that
    // is used up the overflow test answers false, although content still sticks out.
    document->growCanvasToContent();
    EXPECT_EQ(document->settings().size, QSizeF(8000, 800));
    EXPECT_FALSE(document->contentOverflowsCanvas());
}

using TrimTest = DocumentTest;

TEST_F(TrimTest, TrimFitsTheContentPlusPaddingHiddenElementsIncluded) {
    CanvasSettings settings = document->settings();
    settings.padding = 56;
    document->setSettings(settings);
    const QUuid a = addRect(QPointF(500, 500), QSizeF(300, 100),
                            [](CanvasElement& e) { e.calloutTarget = QPointF(0, 0); });
    // Bounds of 300 by 100 plus 56 on both sides give 412 by 212. The corner moves from (350, 450)
    // to (56, 56), and the callout target shares that shift without counting as content.
    document->trimCanvas(true, true);
    EXPECT_EQ(document->settings().size, QSizeF(412, 212));
    EXPECT_EQ(get(a).bounds().topLeft(), QPointF(56, 56));
    EXPECT_EQ(get(a).calloutTarget, QPointF(-294, -394));
    ASSERT_TRUE(document->arrangement());
    EXPECT_EQ(document->arrangement()->kind.type, CanvasArrangement::Kind::Type::fitted);
    EXPECT_EQ(document->panOffset(), QSizeF(0, 0));

    addRect(QPointF(3000, 100), QSizeF(10, 10), [](CanvasElement& e) { e.isHidden = true; });
    document->trimCanvas(false, false);
    EXPECT_GT(document->settings().size.width(), 2900);

    document->undo();
    document->undo();
    EXPECT_EQ(document->settings().size, QSizeF(1280, 800));
}

TEST_F(TrimTest, SmallContentMeetsTheFloorAndAnEmptyCanvasIsLeftAlone) {
    CanvasSettings settings = document->settings();
    settings.padding = 20;
    document->setSettings(settings);
    const int fits = document->fitRequest();
    document->trimCanvas(true, true);
    EXPECT_EQ(document->fitRequest(), fits);
    EXPECT_FALSE(document->canUndo());
    const QUuid a = addRect(QPointF(0, 0), QSizeF(50, 40));
    // Padded content would be 90 by 80, so both sides rise to the floor of 200 and the element is
    // centred.
    document->trimCanvas(false, true);
    EXPECT_EQ(document->settings().size, QSizeF(200, 200));
    EXPECT_EQ(get(a).position, QPointF(100, 100));
}

TEST_F(TrimTest, AspectLockOnAnEmptyCanvasResizesIt) {
    // The width is kept while the height allows it: 1280 / 4 = 320. For 0.1 the height would be
    // 12800, so it stops at 8000 and the width becomes 800.
    const struct {
        double ratio;
        QSizeF size;
    } cases[] = {{4, QSizeF(1280, 320)}, {0.1, QSizeF(800, 8000)}, {0.025, QSizeF(200, 8000)}};
    for (const auto& c : cases) {
        document->setAspectLock(std::nullopt);
        document->setCanvasSize(1280, 800);
        document->setAspectLock(c.ratio);
        EXPECT_EQ(document->settings().size, c.size) << c.ratio;
        EXPECT_EQ(document->settings().aspectLock, c.ratio);
    }
}

TEST_F(TrimTest, AspectLockRefusesBadRatiosAndTrimsContent) {
    // With sides from 200 to 8000 the widest possible ratio is 40, so 45 is refused.
    document->setAspectLock(45);
    document->setAspectLock(std::numeric_limits<double>::quiet_NaN());
    EXPECT_FALSE(document->settings().aspectLock);
    EXPECT_FALSE(document->canUndo());

    CanvasSettings settings = document->settings();
    settings.padding = 50;
    document->setSettings(settings);
    addRect(QPointF(500, 500), QSizeF(900, 900));
    // Padded content is 1000 by 1000, widened here to about 1777.8. The later ratio of 0.5 starts
    // from the content again, not from this widened canvas.
    document->setAspectLock(16.0 / 9);
    EXPECT_NEAR(document->settings().size.width(), 1000 * 16.0 / 9, 1e-9);
    EXPECT_EQ(document->settings().size.height(), 1000);
    EXPECT_EQ(document->undoMenuTitle(), QStringLiteral("Undo Lock Aspect Ratio"));
    const qsizetype steps = document->undoStack().size();
    document->setAspectLock(16.0 / 9);
    EXPECT_EQ(document->undoStack().size(), steps);
    document->setAspectLock(0.5);
    EXPECT_EQ(document->settings().size, QSizeF(1000, 2000));

    CanvasPreset flat{QUuid(), QStringLiteral("Flat"), QString(), QSizeF(30, 0)};
    // A height of 0 would make the ratio infinite; the result of 30 is what a height of 1 gives.
    document->lockAspectRatioToPreset(flat);
    EXPECT_EQ(document->settings().aspectLock, 30);
    document->lockAspectRatioToPreset(std::nullopt);
    EXPECT_FALSE(document->settings().aspectLock);
    EXPECT_EQ(document->settings().size, QSizeF(1000, 1000));
}
