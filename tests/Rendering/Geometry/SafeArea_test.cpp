#include "Rendering/Geometry/SafeArea.h"

#include <gtest/gtest.h>

TEST(SafeAreaZone, ByPresetFromTheGivenSize) {
    EXPECT_EQ(SafeArea::zoneForPreset("Twitter", {1600, 900})->rect, QRectF(0, 50, 1600, 800));
    EXPECT_EQ(SafeArea::zoneForPreset("Story", {1080, 1920})->rect, QRectF(0, 269, 1080, 1382));
    EXPECT_EQ(SafeArea::zoneForPreset("Square", {1080, 1080})->rect, QRectF(108, 0, 864, 1080));
    const QRectF near = SafeArea::zoneForPreset("Twitter", {1600.4, 899.6})->rect;
    EXPECT_NEAR(near.y(), 49.7, 1e-9);
    EXPECT_NEAR(near.height(), 800.2, 1e-9);
    EXPECT_EQ(SafeArea::zoneForPreset("Twitter", {1600, 900})->title, "Twitter timeline crop");
    EXPECT_EQ(SafeArea::zoneForPreset("Square", {1080, 1080})->title, "Grid crop");
    EXPECT_FALSE(SafeArea::zoneForPreset("Portrait", {1080, 1350}).has_value());
    EXPECT_FALSE(SafeArea::zoneForPreset("", {500, 500}).has_value());
}
