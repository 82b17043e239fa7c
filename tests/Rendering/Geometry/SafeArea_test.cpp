#include "Rendering/Geometry/SafeArea.h"

#include <QPainter>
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

namespace {

TEST(SafeAreaZone, FromTheCanvasSizeThroughItsPreset) {
    EXPECT_EQ(SafeArea::zone({1600.4, 899.6})->title, "Twitter timeline crop");
    EXPECT_EQ(SafeArea::zone({1080, 1920})->rect, QRectF(0, 269, 1080, 1382));
    EXPECT_FALSE(SafeArea::zone({1080, 1350}).has_value());
    EXPECT_FALSE(SafeArea::zone({1000, 1000}).has_value());
}

TEST(SafeAreaOverlay, DimsOutsideOutlinesTheZoneAndLabelsIt) {
    // A square canvas at zoom 0.5: every measure doubles in canvas points (s = 2).
    const QSizeF canvas(1080, 1080);
    const SafeArea::Zone zone = *SafeArea::zone(canvas);
    QImage image(540, 540, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.scale(0.5, 0.5);
        SafeArea::drawOverlay(painter, canvas, zone, 0.5);
    }
    // Outside the 4:5 zone: darkened by 28 %; inside: untouched.
    EXPECT_NEAR(image.pixelColor(20, 300).red(), 255 * 0.72, 2);
    EXPECT_EQ(image.pixelColor(270, 300), QColor(Qt::white));
    // The dashed outline along the top edge: a 16-point dash from the corner, then a 10-point gap.
    const QColor dash = image.pixelColor(58, 0);
    EXPECT_GT(dash.red(), 240);
    EXPECT_LT(dash.blue(), 60);
    EXPECT_EQ(image.pixelColor(64, 0), QColor(Qt::white));
    // The label: a yellow capsule centred 60 s right of and 14 s below the zone's corner.
    const QColor label = image.pixelColor(85, 14);
    EXPECT_GT(label.red(), 240);
    EXPECT_LT(label.blue(), 60);
}

} // namespace
