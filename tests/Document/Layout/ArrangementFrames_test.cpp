/*
 * Pins down layoutFrames, which turns picture sizes, a layout, an area and a gap into one frame
 * for each picture, in the order given. The expected numbers fix how a picture scales into its
 * cell, where spare room goes and how the gap and very thin sides are limited. Column counts and
 * the words for the layouts are checked alongside.
 */
#include "Document/GeometryPrinters.h"
#include "Document/Layout/ArrangementFrames.h"

#include <gtest/gtest.h>

namespace {

QList<QSizeF> repeated(const QSizeF& size, int count) {
    return QList<QSizeF>(count, size);
}

} // namespace

TEST(LayoutFrames, OnePictureFillsTheAreaScaledUpAndCentred) {
    const QList<QRectF> frames =
        layoutFrames({QSizeF(1000, 500)}, ImageLayout::row, QRectF(56, 56, 1168, 688), 28);
    ASSERT_EQ(frames.size(), 1);
    // The scale is the smaller of 1168/1000 and 688/500, so 1.168, giving 1168 x 584. Half of the
    // 104 spare points goes above: 56 + 52 = 108.
    EXPECT_EQ(frames[0], QRectF(56, 108, 1168, 584));
}

TEST(LayoutFrames, GridOfFourIsTwoByTwo) {
    const QList<QRectF> frames =
        layoutFrames(repeated(QSizeF(400, 300), 4), ImageLayout::grid, QRectF(0, 0, 1000, 800), 20);
    // Cells are 490 x 390, and 400 x 300 fits at 1.225 as 490 x 367.5, cut to 367. Two rows and
    // the gap take 754 of 800, so the top is 23 and the second row starts at 23 + 367 + 20 = 410.
    const QList<QRectF> expected{QRectF(0, 23, 490, 367), QRectF(510, 23, 490, 367), QRectF(0, 410, 490, 367),
                                 QRectF(510, 410, 490, 367)};
    EXPECT_EQ(frames, expected);
}

TEST(LayoutFrames, GridOfFiveCentresTheShortSecondRow) {
    const QList<QRectF> frames =
        layoutFrames(repeated(QSizeF(100, 100), 5), ImageLayout::grid, QRectF(0, 0, 1000, 800), 10);
    // Three columns leave 980 / 3 = 326.67 a cell, cut to 326. The full row takes 998 and starts
    // at 1; the row of two takes 662 and starts at 338 / 2 = 169.
    const QList<QRectF> expected{QRectF(1, 69, 326, 326), QRectF(337, 69, 326, 326),
                                 QRectF(673, 69, 326, 326), QRectF(169, 405, 326, 326),
                                 QRectF(505, 405, 326, 326)};
    EXPECT_EQ(frames, expected);
}

TEST(LayoutFrames, RowAndColumnAndBeforeAfterColumnCounts) {
    const QRectF area(0, 0, 900, 900);
    const QList<QRectF> row = layoutFrames(repeated(QSizeF(100, 100), 3), ImageLayout::row, area, 0);
    EXPECT_EQ(row, (QList<QRectF>{QRectF(0, 300, 300, 300), QRectF(300, 300, 300, 300),
                                  QRectF(600, 300, 300, 300)}));

    // Each picture is scaled on its own into a cell as wide as the area; all are centred horizontally.
    const QList<QRectF> column =
        layoutFrames({QSizeF(200, 100), QSizeF(100, 100), QSizeF(300, 100)}, ImageLayout::column, area, 0);
    // Cells are 900 x 300 and height sets the scale of 3 for each picture, so the widths are 600,
    // 300 and 900.
    EXPECT_EQ(column, (QList<QRectF>{QRectF(150, 0, 600, 300), QRectF(300, 300, 300, 300),
                                     QRectF(0, 600, 900, 300)}));

    const QList<QRectF> beforeAfter =
        layoutFrames(repeated(QSizeF(100, 100), 3), ImageLayout::beforeAfter, area, 0);
    EXPECT_EQ(beforeAfter, row);
    EXPECT_EQ(imageLayoutColumns(ImageLayout::grid, 3), 3);
    EXPECT_EQ(imageLayoutColumns(ImageLayout::grid, 10), 4);
}

TEST(LayoutFrames, GapShrinksSoEveryCellKeepsAPoint) {
    const QList<QRectF> frames =
        layoutFrames(repeated(QSizeF(10, 10), 2), ImageLayout::row, QRectF(0, 0, 10, 10), 50);
    ASSERT_EQ(frames.size(), 2);
    // Two cells of one point each leave 8 of the 10 points, so the gap of 50 is cut to 8.
    EXPECT_EQ(frames[1].left() - frames[0].right(), 8);
    EXPECT_TRUE(layoutFrames({}, ImageLayout::grid, QRectF(0, 0, 10, 10), 5).isEmpty());
}

TEST(LayoutFrames, ALaterRowStartsBelowThePreviousRowsLastFrame) {
    const QList<QRectF> frames =
        layoutFrames({QSizeF(100, 200), QSizeF(100, 100), QSizeF(100, 100), QSizeF(100, 100)},
                     ImageLayout::grid, QRectF(0, 0, 210, 1000), 10);
    ASSERT_EQ(frames.size(), 4);
    EXPECT_EQ(frames[2].top(), frames[1].bottom() + 10);
    EXPECT_LT(frames[2].top(), frames[0].bottom());
}

TEST(ImageLayoutWords, ReadExactlyTheFourWords) {
    for (ImageLayout layout : allCases<ImageLayout>()) {
        EXPECT_EQ(enumFromRawValue<ImageLayout>(rawValue(layout)), layout);
    }
    EXPECT_EQ(rawValue(ImageLayout::beforeAfter), QStringLiteral("beforeAfter"));
    EXPECT_FALSE(enumFromRawValue<ImageLayout>(QStringLiteral("Grid")));
}

TEST(LayoutFrames, AVeryWideOrTallPictureKeepsAtLeastAPointOnEachSide) {
    const QRectF area(0, 0, 900, 700);
    const QList<QRectF> wide = layoutFrames({QSizeF(90000, 10)}, ImageLayout::row, area, 20);
    // The scale of 0.01 would leave a height of 0.1, which is raised to 1.
    EXPECT_EQ(wide[0].size(), QSizeF(900, 1));
    const QList<QRectF> tall = layoutFrames({QSizeF(10, 70000)}, ImageLayout::column, area, 20);
    EXPECT_EQ(tall[0].size(), QSizeF(1, 700));
}
