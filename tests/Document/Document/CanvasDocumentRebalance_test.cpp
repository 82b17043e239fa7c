/*
 * Checks that rebalancing reframes a screenshot so that its subject gets an even margin, by
 * cropping where there is too much background and painting where there is too little. Pictures are
 * generated as a black box on white, so the subject's edges are known exactly and each expected
 * frame can be worked out by hand. The first tests call the single-picture step directly; later
 * ones go through the whole command, which also fits the content to the canvas and records one
 * undo step. Preferences for the margin are set where a test depends on their range.
 */
#include "Document/DocumentFixture.h"
#include "Document/GeometryPrinters.h"

#include <QPainter>
#include <cmath>

namespace {

// A white picture with a black subject box.
QImage screenshot(QSize size, QRect subject) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.fillRect(subject, Qt::black);
    return image;
}

} // namespace

class RebalanceTest : public DocumentTest {
protected:
    // A picture shown at one point per pixel, centred on its own size.
    QUuid addScreenshot(QRect subject, QSize size = QSize(1000, 600),
                        const std::function<void(CanvasElement&)>& setUp = {}) {
        // With the centre at half the size and one point per pixel, pixel (x, y) lies at canvas
        // point (x, y). The expected positions below rely on that.
        return add(CanvasElementKind::ofImage(screenshot(size, subject)),
                   QPointF(size.width() / 2.0, size.height() / 2.0), QSizeF(size), setUp);
    }
};

TEST_F(RebalanceTest, ExtraBackgroundIsCroppedAway) {
    const QUuid id = addScreenshot(QRect(100, 100, 600, 300));
    const QImage original = get(id).kind.image;
    ASSERT_TRUE(document->rebalanceImage(id));
    const CanvasElement e = get(id);
    // The same cache key means that the pixels were neither copied nor redrawn: cropping alone is
    // enough here, and the cut background stays recoverable.
    EXPECT_EQ(e.kind.image.cacheKey(), original.cacheKey());
    ASSERT_TRUE(e.cropRect);
    // The subject spans 100 to 700 across and 100 to 400 down. A margin of 60 makes the frame 40
    // to 760 by 40 to 460, so the crop, in fractions of the picture, is 40/1000, 40/600, 720/1000
    // and 420/600.
    EXPECT_NEAR(e.cropRect->x(), 0.04, 1e-12);
    EXPECT_NEAR(e.cropRect->y(), 40.0 / 600, 1e-12);
    EXPECT_NEAR(e.cropRect->width(), 0.72, 1e-12);
    EXPECT_NEAR(e.cropRect->height(), 0.7, 1e-12);
    EXPECT_EQ(e.size, QSizeF(720, 420));
    // The frame's centre, (40 + 760) / 2 and (40 + 460) / 2, so what remains visible does not
    // shift on the canvas.
    EXPECT_EQ(e.position, QPointF(400, 250));
}

TEST_F(RebalanceTest, AMissingSideIsPaintedInWithTheBackground) {
    // The subject starts 10 pixels from the left edge but needs 60, so the frame runs from -50 to
    // 670 and 50 columns have to be painted. The full-size crop is set beforehand to show that it
    // is dropped.
    const QUuid id = addScreenshot(QRect(10, 100, 600, 300), QSize(1000, 600),
                                   [](CanvasElement& e) { e.cropRect = QRectF(0, 0, 1, 1); });
    ASSERT_TRUE(document->rebalanceImage(id));
    const CanvasElement e = get(id);
    EXPECT_FALSE(e.cropRect);
    EXPECT_EQ(e.kind.image.size(), QSize(720, 420));
    EXPECT_EQ(e.naturalSize, QSizeF(720, 420));
    EXPECT_EQ(e.kind.image.pixelColor(5, 5), QColor(Qt::white));
    // The subject begins at exactly (60, 60) in the new picture; the pixel before it, at 59, must
    // still be background.
    EXPECT_EQ(e.kind.image.pixelColor(60, 60), QColor(Qt::black));
    EXPECT_EQ(e.kind.image.pixelColor(59, 60), QColor(Qt::white));
    EXPECT_EQ(e.size, QSizeF(720, 420));
    // The centre of -50 to 670 is 310. The frame grows to the left, while the subject stays where
    // it was.
    EXPECT_EQ(e.position, QPointF(310, 250));
}

TEST_F(RebalanceTest, AnnotationsOnAReframedPictureStayPutAndKeepFollowingIt) {
    const QUuid id = addScreenshot(QRect(100, 100, 600, 300));
    const QUuid mark =
        add(CanvasElementKind::ofHighlight({QPointF(0, 0.5), QPointF(1, 0.5)}), {300, 200}, {100, 20});
    // An anchored mark is tied to the picture's frame. Rebalancing moves that frame's centre from
    // (500, 300) to (400, 250), so the tie has to be rewritten or the mark would move with it.
    document->anchorElement(mark, id);
    const CanvasElement before = get(mark);
    ASSERT_TRUE(document->rebalanceImage(id));
    EXPECT_EQ(get(mark).position, before.position);
    EXPECT_EQ(get(mark).size, before.size);

    // The record describes the new frame, so the next move of the picture carries the mark along
    // by exactly as much.
    document->moveElement(id, get(id).position, {30, -10});
    EXPECT_NEAR(get(mark).position.x(), 330, 1e-9);
    EXPECT_NEAR(get(mark).position.y(), 190, 1e-9);
    EXPECT_NEAR(get(mark).size.width(), 100, 1e-9);
    EXPECT_NEAR(get(mark).size.height(), 20, 1e-9);
}

TEST_F(RebalanceTest, MarginPreferenceIsHeldToItsRange) {
    Preferences::shared().setValue(QStringLiteral("vistrola.capture.subjectMargin"), 0.5);
    const QUuid wide = addScreenshot(QRect(200, 200, 400, 100));
    ASSERT_TRUE(document->rebalanceImage(wide));
    // 0.5 is held to 0.3: a margin of 0.3 x 400 = 120 on each side makes 640 x 340.
    EXPECT_EQ(get(wide).size, QSizeF(640, 340));

    Preferences::shared().setValue(QStringLiteral("vistrola.capture.subjectMargin"), -0.2);
    const QUuid tight = addScreenshot(QRect(200, 200, 400, 100));
    ASSERT_TRUE(document->rebalanceImage(tight));
    // A negative share is held to zero, so the frame is the bare subject and never cuts into it.
    EXPECT_EQ(get(tight).size, QSizeF(400, 100));
}

TEST_F(RebalanceTest, SubjectsFillingThePictureAreLeftAlone) {
    // 980 x 588 covers 98 percent of both sides. The next subject is as wide but half the
    // picture's height, and that is enough for it to be reframed.
    const QUuid full = addScreenshot(QRect(10, 6, 980, 588));
    EXPECT_FALSE(document->rebalanceImage(full));
    const QUuid flatWide = addScreenshot(QRect(10, 150, 980, 300));
    EXPECT_TRUE(document->rebalanceImage(flatWide));
}

TEST_F(RebalanceTest, RotatedPictureKeepsItsContentInPlace) {
    const QUuid id = addScreenshot(QRect(100, 100, 600, 300), QSize(1000, 600),
                                   [](CanvasElement& e) { e.rotation = 0.7; });
    const CanvasElement before = get(id);
    // The subject's top-left corner, as a point of the old frame.
    const QPointF corner = before.canvasPoint(QPointF(100, 100));
    ASSERT_TRUE(document->rebalanceImage(id));
    const CanvasElement after = get(id);
    // The new frame starts 40 in from the old one on both axes, so the old frame's (100, 100) is
    // (60, 60) here. Both must map to the same canvas point, which fails if the shift is not
    // turned with the picture.
    const QPointF moved = after.canvasPoint(QPointF(60, 60));
    EXPECT_NEAR(moved.x(), corner.x(), 1e-9);
    EXPECT_NEAR(moved.y(), corner.y(), 1e-9);
}

TEST_F(RebalanceTest, RebalanceIsOneStepAndNothingWhenBalanced) {
    const QUuid id = addScreenshot(QRect(100, 100, 600, 300));
    document->rebalance(false);
    EXPECT_EQ(document->undoMenuTitle(), QStringLiteral("Undo Rebalance"));
    const CanvasElement balanced = get(id);
    // The whole command also centres the content on the canvas, unlike the single-picture call,
    // which leaves the subject in place.
    EXPECT_EQ(balanced.position, QPointF(640, 400));

    const qsizetype steps = document->undoStack().size();
    document->rebalance(false);
    // A second run finds nothing to change and must not record a step.
    EXPECT_EQ(document->undoStack().size(), steps);
    EXPECT_EQ(get(id), balanced);

    document->undo();
    EXPECT_FALSE(get(id).cropRect);
    EXPECT_EQ(get(id).size, QSizeF(1000, 600));
}

TEST_F(RebalanceTest, WithTrimTheCanvasHugsTheReframedPicture) {
    addScreenshot(QRect(100, 100, 600, 300));
    document->rebalance(true);
    // The argument asks for the trim: the canvas becomes the 720 x 420 frame plus a padding of 56
    // on each side.
    EXPECT_EQ(document->settings().size, QSizeF(720 + 112, 420 + 112));
    EXPECT_EQ(document->undoMenuTitle(), QStringLiteral("Undo Rebalance"));
}

TEST_F(RebalanceTest, LockedPicturesAreNeverTargetsAndShapesAreStillFitted) {
    const QUuid locked = addScreenshot(QRect(100, 100, 600, 300), QSize(1000, 600),
                                       [](CanvasElement& e) { e.isLocked = true; });
    const QUuid free = addScreenshot(QRect(100, 100, 600, 300));
    // Only the locked picture is selected, yet the targets are not empty: they fall back to the
    // unlocked picture.
    document->setSelectedIDs({locked});
    const QList<CanvasElement> targets = document->rebalanceTargets();
    ASSERT_EQ(targets.size(), 1);
    EXPECT_EQ(targets[0].id, free);

    QList<CanvasElement> none;
    document->setElements(none);
    // With no picture to reframe the command still centres the shape and records its step under
    // the same name.
    const QUuid shape = addRect(QPointF(10, 10), QSizeF(20, 10));
    document->rebalance(false);
    EXPECT_EQ(get(shape).position, QPointF(640, 400));
    EXPECT_EQ(document->undoMenuTitle(), QStringLiteral("Undo Rebalance"));
}

TEST_F(RebalanceTest, FitToPaddingScalesTextWithinLimits) {
    const QUuid text = add(CanvasElementKind::ofText(QStringLiteral("Hi")), QPointF(100, 100), QSizeF(10, 5),
                           [](CanvasElement& e) {
                               e.fontSize = 30;
                               e.textWrapWidth = 10;
                               e.lineWidth = 0.5;
                           });
    EXPECT_TRUE(document->fitContentToPadding());
    // Enlargement stops at a factor of 20: the 10 x 5 box becomes 200 x 100, the wrap width 200
    // and the line width 0.5 x 20 = 10. The font would reach 30 x 20 = 600 but is held to 400.
    EXPECT_EQ(get(text).fontSize, 400);
    EXPECT_EQ(get(text).textWrapWidth, 200);
    EXPECT_EQ(get(text).size, QSizeF(200, 100));
    EXPECT_EQ(get(text).lineWidth, 10);
}
