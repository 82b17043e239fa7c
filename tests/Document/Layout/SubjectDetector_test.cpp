/*
 * Checks how a subject is found by its difference from the framing round it, and how a picture is
 * set into a larger canvas. The pictures are painted in memory with known colours and boxes, so
 * the expected rectangle is the painted box divided by the picture size. Detection reports
 * fractions and a background colour, while extending works in pixels and returns an image.
 */
#include "Document/Layout/SubjectDetector.h"

#include <QPainter>
#include <gtest/gtest.h>

namespace {

// Fills the picture with the frame colour and paints the box over it. An empty QRect paints
// nothing, which leaves a flat picture. Over a transparent frame a half-opaque colour keeps its
// own alpha.
QImage framed(QSize size, QColor frame, QRect subject, QColor subjectColor) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(frame);
    QPainter painter(&image);
    painter.fillRect(subject, subjectColor);
    return image;
}

} // namespace

TEST(SubjectDetector, FindsTheBoxThatDiffersFromTheFraming) {
    const QImage image = framed(QSize(300, 200), Qt::white, QRect(100, 50, 50, 50), Qt::black);
    const auto subject = SubjectDetector::detect(image);
    ASSERT_TRUE(subject);
    EXPECT_EQ(subject->rect, QRectF(100.0 / 300, 50.0 / 200, 50.0 / 300, 50.0 / 200));
    EXPECT_EQ(subject->background.rgba(), QColor(Qt::white).rgba());
}

TEST(SubjectDetector, NothingForAFlatPictureOrASplitBorder) {
    EXPECT_FALSE(SubjectDetector::detect(framed(QSize(50, 40), Qt::blue, QRect(), Qt::blue)));
    // White and gray each hold half of the border, so neither can pass for the framing.
    QImage split = framed(QSize(100, 100), Qt::white, QRect(50, 0, 50, 100), Qt::gray);
    EXPECT_FALSE(SubjectDetector::detect(split));
    EXPECT_FALSE(SubjectDetector::detect(QImage()));
}

TEST(SubjectDetector, ADifferenceOfSixteenIsStillFraming) {
    const QColor frame(100, 100, 100);
    // All three channels differ by 16 here and it is still framing, so the differences are not
    // added up. Below, a single channel that differs by 17 is enough to make a subject.
    const QImage within = framed(QSize(40, 40), frame, QRect(10, 10, 5, 5), QColor(116, 116, 116));
    EXPECT_FALSE(SubjectDetector::detect(within));
    const QImage beyond = framed(QSize(40, 40), frame, QRect(10, 10, 5, 5), QColor(100, 117, 100));
    const auto subject = SubjectDetector::detect(beyond);
    ASSERT_TRUE(subject);
    EXPECT_EQ(subject->rect, QRectF(0.25, 0.25, 0.125, 0.125));
}

TEST(SubjectDetector, TransparentSurroundGivesAClearBackground) {
    const QImage image =
        framed(QSize(100, 50), Qt::transparent, QRect(20, 10, 30, 20), QColor(255, 0, 0, 200));
    const auto subject = SubjectDetector::detect(image);
    ASSERT_TRUE(subject);
    // Only the alpha is compared, as the colour of a fully transparent pixel carries no meaning.
    EXPECT_EQ(subject->background.alpha(), 0);
    EXPECT_EQ(subject->rect, QRectF(0.2, 0.2, 0.3, 0.4));
}

TEST(SubjectDetector, SubjectTouchingAnEdgeReachesThatSide) {
    const QImage image = framed(QSize(100, 100), Qt::white, QRect(0, 30, 20, 20), Qt::black);
    const auto subject = SubjectDetector::detect(image);
    ASSERT_TRUE(subject);
    EXPECT_EQ(subject->rect.left(), 0);
}

TEST(SubjectDetector, LargePicturesAreAnalysedReduced) {
    const QImage image = framed(QSize(4000, 1000), Qt::white, QRect(2000, 250, 1000, 500), Qt::black);
    const auto subject = SubjectDetector::detect(image);
    ASSERT_TRUE(subject);
    // The tolerances are one step of a 2048 x 512 grid for a position and two for the width, since
    // both of its edges can be rounded in the reduced picture.
    EXPECT_NEAR(subject->rect.x(), 0.5, 1.0 / 2048);
    EXPECT_NEAR(subject->rect.width(), 0.25, 2.0 / 2048);
    EXPECT_NEAR(subject->rect.y(), 0.25, 1.0 / 512);
}

TEST(ExtendedCanvas, GrowsAroundThePictureKeepingItsPixels) {
    QImage source = framed(QSize(60, 30), Qt::red, QRect(), Qt::red);
    source.setDevicePixelRatio(2);
    // The rectangle is in the source's own pixels, whatever its pixel ratio. Starting at (-20,
    // -10) puts the source at (20, 10), so it covers columns 20 to 79 and rows 10 to 39, and the
    // four pixels read below lie on both sides of its corners.
    const QImage grown = extendedCanvas(source, QRectF(-20, -10, 100, 50), Qt::blue);
    ASSERT_FALSE(grown.isNull());
    EXPECT_EQ(grown.size(), QSize(100, 50));
    EXPECT_EQ(grown.devicePixelRatio(), 2);
    EXPECT_EQ(grown.pixelColor(5, 5), QColor(Qt::blue));
    EXPECT_EQ(grown.pixelColor(20, 10), QColor(Qt::red));
    EXPECT_EQ(grown.pixelColor(79, 39), QColor(Qt::red));
    EXPECT_EQ(grown.pixelColor(80, 40), QColor(Qt::blue));

    const QImage clear = extendedCanvas(source, QRectF(-20, -10, 100, 50), Qt::transparent);
    EXPECT_EQ(clear.pixelColor(5, 5).alpha(), 0);
    // A width that rounds to no pixel and a size too large to hold both give a null image.
    EXPECT_TRUE(extendedCanvas(source, QRectF(0, 0, 0.4, 10), Qt::blue).isNull());
    EXPECT_TRUE(extendedCanvas(source, QRectF(0, 0, 1e9, 1e9), Qt::blue).isNull());
}
