/*
 * Draws the pattern into a cleared image at one pixel per point and compares it with exact greys,
 * so a change to either shade or to the order of the squares fails here.
 */
#include "Rendering/Painters/Checkerboard.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

QImage drawn(QSize size, double tile) {
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    Checkerboard::draw(painter, QSizeF(size), tile);
    return image;
}

const QRgb dark = qRgb(194, 194, 194);
const QRgb light = qRgb(224, 224, 224);

} // namespace

TEST(Checkerboard, TopLeftSquareIsDarkAndSquaresAlternate) {
    const QImage single = drawn({18, 18}, 18);
    EXPECT_EQ(single.pixel(0, 0), dark);
    EXPECT_EQ(single.pixel(17, 17), dark);

    // At tile 18, the third column is 4 pixels wide and the second row 2 high.
    const QImage strip = drawn({40, 20}, 18);
    EXPECT_EQ(strip.pixel(5, 5), dark);    // (0, 0)
    EXPECT_EQ(strip.pixel(25, 5), light);  // (0, 1)
    EXPECT_EQ(strip.pixel(38, 5), dark);   // (0, 2)
    EXPECT_EQ(strip.pixel(5, 19), light);  // (1, 0)
    EXPECT_EQ(strip.pixel(25, 19), dark);  // (1, 1)
    EXPECT_EQ(strip.pixel(38, 19), light); // (1, 2)
}
