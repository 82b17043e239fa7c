#include "Rendering/MagnifierGeometry.h"

#include <gtest/gtest.h>

TEST(MagnifierLensFrame, GoesRightThenLeftThenCentredAndStaysInside) {
    // Room on the right: 28 points right of the source, level with it.
    EXPECT_EQ(magnifierLensFrame({100, 100, 40, 20}, 2, 1000, 800), QRectF(168, 90, 80, 40));
    // Near the right edge: 28 points left of the source.
    EXPECT_EQ(magnifierLensFrame({900, 100, 40, 20}, 2, 1000, 800), QRectF(792, 90, 80, 40));
    // Room on neither side: centred over the source, kept inside.
    EXPECT_EQ(magnifierLensFrame({40, 100, 40, 20}, 3, 150, 800), QRectF(0, 80, 120, 60));
    // Taller than the canvas: y = 0.
    EXPECT_EQ(magnifierLensFrame({100, 100, 40, 200}, 2, 1000, 300).y(), 0);
    // Two equal drag points give a 12 x 12 source: the lens is 12k across.
    EXPECT_EQ(magnifierLensFrame({94, 94, 12, 12}, 2.5, 1000, 800).size(), QSizeF(30, 30));
}

TEST(MagnifierConnector, JoinsTheEdgesUnlessTheyTouch) {
    const auto line = magnifierConnector({0, 0, 20, 20}, {100, 0, 40, 20});
    ASSERT_TRUE(line.has_value());
    EXPECT_EQ(line->p1(), QPointF(20, 10));
    EXPECT_EQ(line->p2(), QPointF(100, 10));

    const auto diagonal = magnifierConnector({0, 0, 20, 20}, {100, 100, 20, 20});
    ASSERT_TRUE(diagonal.has_value());
    EXPECT_NEAR(diagonal->p1().x(), 20, 1e-9);
    EXPECT_NEAR(diagonal->p1().y(), 20, 1e-9);

    EXPECT_FALSE(magnifierConnector({0, 0, 20, 20}, {15, 0, 20, 20}).has_value());    // overlapping
    EXPECT_FALSE(magnifierConnector({0, 0, 20, 20}, {20, 0, 20, 20}).has_value());    // touching
    EXPECT_FALSE(magnifierConnector({0, 0, 20, 20}, {0.5, 0.5, 40, 40}).has_value()); // centres close
}

TEST(HostPictureRect, FillsTheContentRectKeepingAspect) {
    // A wide picture in a square: as tall as the square, overflowing left and right.
    EXPECT_EQ(hostPictureRect({200, 100}, {0, 0, 100, 100}), QRectF(-50, 0, 200, 100));
    EXPECT_EQ(hostPictureRect({100, 400}, {10, 20, 100, 100}), QRectF(10, -130, 100, 400));
    EXPECT_EQ(effectiveMagnifierZoom(0.5), 1);
    EXPECT_EQ(effectiveMagnifierZoom(3), 3);
}
