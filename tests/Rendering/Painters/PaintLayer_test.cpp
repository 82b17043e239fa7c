#include "Backgrounds/BoxBlur.h"
#include "Rendering/Painters/PaintLayer.h"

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

// The shadow is blurred on a coarser grid; it must still look like the blur of the whole layer.
TEST(PaintLayer, ShadowMatchesTheFullBlurOfTheLayersAlpha) {
    for (const double sigma : {0.3, 2.0, 9.0, 20.0, 40.0}) {
        SCOPED_TRACE(sigma);
        const int margin = int(3 * sigma) + 4;
        QImage layer(301 + 2 * margin, 177 + 2 * margin, QImage::Format_ARGB32_Premultiplied);
        layer.fill(Qt::transparent);
        {
            QPainter painter(&layer);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor(200, 120, 40));
            painter.drawRoundedRect(QRectF(margin, margin, 301, 177), 28, 28);
            painter.setBrush(QColor(20, 20, 200, 128));
            painter.drawEllipse(QPointF(margin + 40, margin + 40), 30, 30);
        }
        layer.setDevicePixelRatio(2);
        QImage tinted = layer;
        {
            QPainter tint(&tinted);
            tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
            tint.fillRect(tinted.rect(), QColor::fromRgbF(0, 0, 0, 0.34f));
        }
        const QImage expected = BoxBlur::blurred(tinted, sigma);
        const QImage shadow = shadowOf(layer, 0.34, sigma);
        ASSERT_EQ(shadow.size(), layer.size());
        EXPECT_EQ(shadow.devicePixelRatio(), 2.0);
        int largest = 0;
        int colour = 0;
        for (int y = 0; y < shadow.height(); ++y) {
            for (int x = 0; x < shadow.width(); ++x) {
                const QRgb pixel = shadow.pixel(x, y);
                colour |= qRed(pixel) | qGreen(pixel) | qBlue(pixel);
                largest = std::max(largest, std::abs(qAlpha(pixel) - qAlpha(expected.pixel(x, y))));
            }
        }
        EXPECT_EQ(colour, 0);
        EXPECT_LE(largest, 2);
    }
    EXPECT_TRUE(shadowOf(QImage(), 0.5, 10).isNull());
}
