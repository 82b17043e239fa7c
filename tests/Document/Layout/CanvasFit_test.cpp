/*
 * Checks the sums that size a canvas round its content, give a subject an even margin and place
 * content inside a canvas. Each test hands plain rectangles and numbers to a CanvasFit function
 * and compares the result with figures worked out by hand, so the tests share no state. Two of the
 * functions can decline, and for those an empty result is checked as well as a value.
 */
#include "Document/GeometryPrinters.h"
#include "Document/Layout/CanvasFit.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

TEST(FittedCanvas, ContentPlusPaddingWithTheFloorAndTheLock) {
    // The size is the content plus padding on both sides, with a floor of 200 a side. For 50 x 40
    // and padding 20 that is 90 x 80, raised to 200 x 200, and the origin centres the content at
    // (200 - 50) / 2 = 75 and (200 - 40) / 2 = 80. A lock lengthens one side and shortens neither:
    // 1000 x 1000 at 0.5 becomes 1000 x 2000.
    const struct {
        QRectF content;
        double padding;
        std::optional<double> lock;
        QSizeF size;
        QPointF origin;
    } cases[] = {
        {QRectF(10, 10, 300, 100), 56, std::nullopt, QSizeF(412, 212), QPointF(56, 56)},
        {QRectF(0, 0, 50, 40), 20, std::nullopt, QSizeF(200, 200), QPointF(75, 80)},
        {QRectF(0, 0, 900, 900), 50, 16.0 / 9, QSizeF(1000 * 16.0 / 9, 1000),
         QPointF((1000 * 16.0 / 9 - 900) / 2, 50)},
        {QRectF(0, 0, 900, 900), 50, 0.5, QSizeF(1000, 2000), QPointF(50, 550)},
        {QRectF(0, 0, 20000, 100), 0, std::nullopt, QSizeF(20000, 200), QPointF(0, 50)},
    };
    for (const auto& c : cases) {
        const CanvasFit::Fitted fitted = CanvasFit::fittedCanvas(c.content, c.padding, c.lock);
        EXPECT_NEAR(fitted.size.width(), c.size.width(), 1e-9);
        EXPECT_NEAR(fitted.size.height(), c.size.height(), 1e-9);
        EXPECT_NEAR(fitted.origin.x(), c.origin.x(), 1e-9);
        EXPECT_NEAR(fitted.origin.y(), c.origin.y(), 1e-9);
    }
}

TEST(SubjectTarget, EvenMarginFromTheLongerSide) {
    // The subject is given in fractions of the picture and the target comes back in pixels. Here
    // it is 600 x 300 at (100, 100), so a margin of 0.1 is 60 pixels on every side, taken from the
    // longer side.
    const QRectF subject(100.0 / 1000, 100.0 / 600, 600.0 / 1000, 300.0 / 600);
    EXPECT_EQ(CanvasFit::subjectTarget(subject, 1000, 600, 0.1, std::nullopt), QRectF(40, 40, 720, 420));
    // The margin is held to 0...0.3.
    EXPECT_EQ(CanvasFit::subjectTarget(subject, 1000, 600, 0.5, std::nullopt), QRectF(-80, -80, 960, 660));
    EXPECT_EQ(CanvasFit::subjectTarget(subject, 1000, 600, -0.2, std::nullopt), QRectF(100, 100, 600, 300));
}

TEST(SubjectTarget, ReachesOutsideWhenTheSubjectSitsNearAnEdge) {
    const QRectF subject(10.0 / 1000, 100.0 / 600, 600.0 / 1000, 300.0 / 600);
    const auto target = CanvasFit::subjectTarget(subject, 1000, 600, 0.1, std::nullopt);
    ASSERT_TRUE(target);
    // The target is not cut to the picture: 10 - 0.1 * 600 = -50.
    EXPECT_EQ(target->left(), -50);
}

TEST(SubjectTarget, NothingWhenFilledDegenerateOrAlreadyBalanced) {
    EXPECT_FALSE(CanvasFit::subjectTarget(QRectF(0.01, 0.01, 0.98, 0.98), 100, 100, 0.1, std::nullopt));
    // One side filled to 0.98 is not enough to decline while the other has room.
    EXPECT_TRUE(CanvasFit::subjectTarget(QRectF(0.01, 0.25, 0.98, 0.5), 100, 100, 0.1, std::nullopt));
    EXPECT_FALSE(CanvasFit::subjectTarget(QRectF(0.1, 0.1, 0, 0.5), 100, 100, 0.1, std::nullopt));
    EXPECT_FALSE(CanvasFit::subjectTarget(QRectF(0.1, 0.1, 0.5, 0.5), 0, 100, 0.1, std::nullopt));
    const QRectF subject(0.1, 0.1, 0.5, 0.5);
    // The target would be (5, 5, 60, 60). A current rectangle half a pixel off counts as already
    // there, while one whole pixel on the left does not.
    EXPECT_FALSE(CanvasFit::subjectTarget(subject, 100, 100, 0.1, QRectF(5.5, 5.5, 59.5, 59.5)));
    EXPECT_TRUE(CanvasFit::subjectTarget(subject, 100, 100, 0.1, QRectF(4, 5, 60, 60)));
}

TEST(FitPlacement, ScalesIntoThePaddingWithinLimits) {
    const auto placement = CanvasFit::fitPlacement(QRectF(0, 0, 10, 10), QSizeF(1000, 800), 100);
    ASSERT_TRUE(placement);
    // The room inside the padding is 800 x 600, which would allow a scale of 60, but enlarging
    // stops at 20.
    EXPECT_EQ(placement->scale, 20);
    EXPECT_EQ(placement->centre, QPointF(500, 400));
    const auto shrink = CanvasFit::fitPlacement(QRectF(0, 0, 2000, 100), QSizeF(1000, 800), 0);
    ASSERT_TRUE(shrink);
    EXPECT_EQ(shrink->scale, 0.5);
    EXPECT_FALSE(CanvasFit::fitPlacement(QRectF(0, 0, 0, 10), QSizeF(1000, 800), 0));
    // Padding of 150 on both sides uses up all 300, so no room is left to scale into.
    EXPECT_FALSE(CanvasFit::fitPlacement(QRectF(0, 0, 10, 10), QSizeF(300, 300), 150));
}
