/*
 * Builds small pictures pixel by pixel and checks where the trim cuts them. A pixel bounds the cut
 * from alpha 9 up, the pixel ratio survives the cut, and a picture with nothing to cut comes back
 * sharing its data.
 */
#include "Capture/TransparentEdgeTrim.h"

#include <gtest/gtest.h>

namespace {

QImage transparentPicture(int width, int height) {
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    return image;
}

TEST(TransparentEdgeTrim, CutsToPixelsOfAlphaNineOrMore) {
    QImage picture = transparentPicture(50, 40);
    picture.setPixel(10, 5, qRgba(0, 0, 0, 9));
    picture.setPixel(30, 20, qRgba(255, 0, 0, 255));
    picture.setPixel(45, 35, qRgba(0, 0, 0, 8)); // too faint to count
    // Both corner pixels belong to the bounds: 30 - 10 + 1 = 21 columns and 20 - 5 + 1 = 16 rows.
    EXPECT_EQ(opaquePixelBounds(picture), QRect(10, 5, 21, 16));
    const QImage trimmed = trimTransparentEdges(picture);
    EXPECT_EQ(trimmed.size(), QSize(21, 16));
    // The red pixel at (30, 20) moves by the cut corner (10, 5) to (20, 15), the last pixel kept.
    EXPECT_EQ(trimmed.pixel(20, 15), qRgba(255, 0, 0, 255));
}

TEST(TransparentEdgeTrim, KeepsThePointScale) {
    // 200 × 100 pixels at 2 pixels per point, 20 transparent columns on the left.
    QImage picture = transparentPicture(200, 100);
    for (int y = 0; y < 100; ++y) {
        for (int x = 20; x < 200; ++x) {
            picture.setPixel(x, y, qRgba(10, 20, 30, 255));
        }
    }
    picture.setDevicePixelRatio(2);
    const QImage trimmed = trimTransparentEdges(picture);
    EXPECT_EQ(trimmed.size(), QSize(180, 100));
    EXPECT_EQ(trimmed.devicePixelRatio(), 2.0);
    EXPECT_EQ(trimmed.deviceIndependentSize(), QSizeF(90, 50));
}

TEST(TransparentEdgeTrim, ReturnsThePictureItselfWhenThereIsNothingToCut) {
    QImage opaque(30, 20, QImage::Format_RGB32);
    opaque.fill(Qt::black);
    QImage faint = transparentPicture(30, 20);
    faint.fill(qRgba(0, 0, 0, 8));
    QImage single = transparentPicture(1, 1);
    single.setPixel(0, 0, qRgba(1, 2, 3, 255));
    for (const QImage& picture : {opaque, transparentPicture(30, 20), faint, single}) {
        // Equal cache keys mean shared pixel data; an equal-looking copy would fail here.
        EXPECT_EQ(trimTransparentEdges(picture).cacheKey(), picture.cacheKey());
    }
    EXPECT_EQ(opaquePixelBounds(opaque), std::nullopt);
    EXPECT_EQ(opaquePixelBounds(faint), std::nullopt);
}

} // namespace
