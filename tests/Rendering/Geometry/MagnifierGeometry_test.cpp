#include "Rendering/Geometry/MagnifierGeometry.h"

#include <cmath>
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

namespace {

CanvasElement imageElement(QPointF centre, QSizeF size, double rotation = 0,
                           FramePreset frame = FramePreset::none) {
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::gray);
    CanvasElement element(QUuid::createUuid(), CanvasElementKind::ofImage(picture), centre, size);
    element.rotation = rotation;
    element.framePreset = frame;
    return element;
}

CanvasElement magnifierElement(QPointF source, QSizeF size, double zoom) {
    CanvasElement element(QUuid::createUuid(), CanvasElementKind::of(CanvasElementKind::Type::magnifier),
                          {0, 0}, size);
    element.magnifierSource = source;
    element.magnifierZoom = zoom;
    return element;
}

} // namespace

TEST(MagnifierSourceRect, TheLensSizeOverTheZoomOnTheHostsPoint) {
    const CanvasElement host = imageElement({200, 100}, {400, 200});
    EXPECT_EQ(magnifierSourceRect(magnifierElement({0.25, 0.5}, {120, 80}, 2), host), QRectF(70, 80, 60, 40));
    // A zoom below 1 (or not a number) counts as 1: the source is as large as the lens.
    EXPECT_EQ(magnifierSourceRect(magnifierElement({0.5, 0.5}, {60, 60}, 0.5), host),
              QRectF(170, 70, 60, 60));
    EXPECT_EQ(magnifierSourceRect(magnifierElement({0.5, 0.5}, {60, 60}, std::nan("")), host).size(),
              QSizeF(60, 60));
    // The centre follows a turned host; the rectangle stays axis-aligned.
    const CanvasElement turned = imageElement({200, 100}, {400, 200}, M_PI / 2);
    const QRectF source = magnifierSourceRect(magnifierElement({1, 0.5}, {40, 40}, 4), turned);
    EXPECT_NEAR(source.center().x(), 200, 1e-9);
    EXPECT_NEAR(source.center().y(), 300, 1e-9);
    EXPECT_NEAR(source.width(), 10, 1e-9);
}

TEST(MagnifierSourceUnitPoint, HeldToThePictureAreaNeverTheChrome) {
    const CanvasElement host = imageElement({200, 100}, {400, 200});
    EXPECT_EQ(magnifierSourceUnitPoint(host, {100, 150}), QPointF(0.25, 0.75));
    EXPECT_EQ(magnifierSourceUnitPoint(host, {-50, 400}), QPointF(0, 1)); // beyond the picture's edge
    // A browser frame 720 wide: the bar's 66 points on top are chrome.
    const CanvasElement browser = imageElement({360, 233}, {720, 466}, 0, FramePreset::browser);
    const QPointF top = magnifierSourceUnitPoint(browser, {360, 10});
    EXPECT_NEAR(top.x(), 0.5, 1e-9);
    EXPECT_NEAR(top.y(), 66.0 / 466, 1e-9);
    // A turned host: the point is made local first.
    const CanvasElement turned = imageElement({200, 100}, {400, 200}, M_PI / 2);
    const QPointF unit = magnifierSourceUnitPoint(turned, {200, 300}); // local (400, 100): the right edge
    EXPECT_NEAR(unit.x(), 1, 1e-9);
    EXPECT_NEAR(unit.y(), 0.5, 1e-9);
}
