#include "Rendering/PaintLayer.h"

#include <QPainter>
#include <gtest/gtest.h>

namespace {

// A blue square of 100 pixels at (100, 100) on white, painted as one group with a shadow far wider
// than any layer may be.
QImage groupWithHugeShadow() {
    QImage image(300, 300, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    const QRectF square(100, 100, 100, 100);
    paintGroup(painter, square, 1, DropShadow{1, 6000, QPointF(0, 50)},
               [&](QPainter& p) { p.fillRect(square, Qt::blue); });
    return image;
}

} // namespace

TEST(PaintGroup, AShadowTooLargeForOneLayerKeepsTheContentInPlace) {
    // The content is painted directly, sharp to the pixel, over a shadow made at a low density.
    const QImage opaque = groupWithHugeShadow();
    EXPECT_EQ(opaque.pixelColor(100, 100), QColor(Qt::blue));
    EXPECT_EQ(opaque.pixelColor(199, 199), QColor(Qt::blue));
    EXPECT_GT(opaque.pixelColor(99, 150).red(), 240);
    EXPECT_GT(opaque.pixelColor(200, 150).red(), 240);
}
