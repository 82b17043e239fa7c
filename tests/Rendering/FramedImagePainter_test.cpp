#include "Rendering/FramedImagePainter.h"

#include <gtest/gtest.h>

TEST(BottomRoundedRect, SquareTopCornersAndQuadraticBottomCornersHeldToHalfTheShorterSide) {
    // Radius 10 in a rectangle 40 wide and 12 high curves the bottom corners with radius 6.
    const QPainterPath path = bottomRoundedRectPath(QRectF(0, 0, 40, 12), 10);
    // Qt keeps a quadratic curve as the equivalent cubic: its control points lie two thirds of the
    // way from each end towards the corner.
    const QList<QPointF> expected = {{0, 0},   {40, 0}, {40, 6}, {40, 10}, {38, 12},
                                     {34, 12}, {6, 12}, {2, 12}, {0, 10},  {0, 6}};
    ASSERT_GE(path.elementCount(), expected.size());
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_EQ(QPointF(path.elementAt(i)), expected[i]) << "element " << i;
    EXPECT_TRUE(path.contains(QPointF(0.2, 0.2)));   // a square top corner
    EXPECT_FALSE(path.contains(QPointF(0.5, 11.5))); // a rounded bottom corner
}
