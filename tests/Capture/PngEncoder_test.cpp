#include "Capture/PngEncoder.h"
#include "DecodedPicture.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QRandomGenerator>
#include <gtest/gtest.h>

namespace {

// Edges, flat areas, a gradient and noise, so that every filter gets chosen somewhere.
QImage busy(int width, int height, QImage::Format format, bool translucent) {
    QImage image(width, height, QImage::Format_ARGB32);
    QRandomGenerator noise(7);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int alpha = translucent ? (x * 255 / std::max(1, width - 1)) : 255;
            image.setPixel(x, y,
                           y % 37 < 9 ? qRgba(int(noise.bounded(256)), int(noise.bounded(256)),
                                              int(noise.bounded(256)), alpha)
                                      : qRgba(x % 256, (x + y) % 256, x > width / 2 ? 40 : 200, alpha));
        }
    }
    return image.convertToFormat(format);
}

} // namespace

TEST(PngEncoder, RoundTripsEveryPixelAcrossStripes) {
    struct Row {
        int width, height;
        QImage::Format format;
        bool translucent;
    };
    const Row rows[] = {
        {300, 200, QImage::Format_ARGB32_Premultiplied, false},
        {301, 97, QImage::Format_ARGB32, true},
        {1, 130, QImage::Format_RGB32, false},
        {130, 1, QImage::Format_RGBA8888, true},
        {64, 64, QImage::Format_RGB888, false},
        {50, 49, QImage::Format_ARGB32_Premultiplied, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.width << "x" << row.height << " format " << row.format);
        const QImage picture = busy(row.width, row.height, row.format, row.translucent);
        const std::optional<QByteArray> bytes = encodeStripedPng(picture, 5669);
        ASSERT_TRUE(bytes);
        const QImage back = decoded(*bytes);
        ASSERT_EQ(back.size(), picture.size());
        // Opaque pictures are stored without an alpha channel.
        EXPECT_EQ(back.hasAlphaChannel(), row.translucent);
        EXPECT_EQ(back.dotsPerMeterX(), 5669);
        const QImage expected = picture.convertToFormat(QImage::Format_ARGB32);
        const QImage actual = back.convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x) {
                // Premultiplied pixels with little alpha lose their colour; compare what shows.
                ASSERT_EQ(qAlpha(actual.pixel(x, y)) == 0 ? 0u : actual.pixel(x, y),
                          qAlpha(expected.pixel(x, y)) == 0 ? 0u : expected.pixel(x, y))
                    << x << "," << y;
            }
        }
    }
}

TEST(PngEncoder, StaysAsSmallAsTheSerialWriter) {
    QImage picture(900, 700, QImage::Format_ARGB32_Premultiplied);
    picture.fill(QColor(246, 246, 248));
    QPainter painter(&picture);
    QLinearGradient gradient(0, 0, 900, 700);
    gradient.setColorAt(0, QColor(29, 59, 143));
    gradient.setColorAt(1, QColor(224, 69, 123));
    painter.fillRect(0, 0, 900, 700, gradient);
    painter.fillRect(100, 100, 700, 500, QColor(246, 246, 248));
    for (int line = 0; line < 20; ++line) {
        painter.drawText(120, 130 + line * 22, QStringLiteral("Line %1 of some text on a window").arg(line));
    }
    painter.end();
    QByteArray serial;
    QBuffer buffer(&serial);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(QImageWriter(&buffer, "png").write(picture));
    const std::optional<QByteArray> striped = encodeStripedPng(picture, 0);
    ASSERT_TRUE(striped);
    EXPECT_LT(double(striped->size()), 1.15 * double(serial.size()));
}

TEST(PngEncoder, LeavesNullAndDeepPicturesToOthers) {
    EXPECT_EQ(encodeStripedPng(QImage(), 0), std::nullopt);
    QImage deep(20, 20, QImage::Format_RGBA64);
    deep.fill(Qt::red);
    EXPECT_EQ(encodeStripedPng(deep, 0), std::nullopt);
}
