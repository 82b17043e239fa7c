#include "Document/PictureCodec.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>
#include <gtest/gtest.h>

namespace {

QByteArray encoded(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, format).write(image);
    return bytes;
}

quint32 crc32(const QByteArray& bytes) {
    quint32 crc = 0xFFFFFFFFu;
    for (char byte : bytes) {
        crc ^= static_cast<quint8>(byte);
        for (int bit = 0; bit < 8; ++bit) {
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
    }
    return ~crc;
}

} // namespace

TEST(PictureCodec, PngKeepsPixelsAndPixelRatio) {
    QImage image(30, 20, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(10, 20, 30, 255));
    image.setPixelColor(3, 4, QColor(200, 100, 50));
    for (double ratio : {1.0, 2.0}) {
        image.setDevicePixelRatio(ratio);
        const QImage back = decodePicture(encodePng(image));
        ASSERT_FALSE(back.isNull());
        EXPECT_EQ(back.size(), image.size());
        EXPECT_EQ(back.devicePixelRatio(), ratio);
        EXPECT_EQ(back.pixelColor(3, 4), QColor(200, 100, 50));
    }
}

TEST(PictureCodec, AcceptsJpegRefusesNonPicturesAndHugeHeaders) {
    QImage image(16, 16, QImage::Format_RGB32);
    image.fill(Qt::green);
    EXPECT_FALSE(decodePicture(encoded(image, "jpeg")).isNull());
    EXPECT_TRUE(decodePicture(QByteArray("not a picture")).isNull());
    EXPECT_TRUE(decodePicture(QByteArray()).isNull());

    // A PNG header claiming 100000 x 100000 pixels is refused before any pixel is decoded.
    QByteArray png = encodePng(image);
    const int ihdr = png.indexOf("IHDR");
    ASSERT_GT(ihdr, 0);
    const char side[4] = {0x00, 0x01, static_cast<char>(0x86), static_cast<char>(0xA0)};
    png.replace(ihdr + 4, 4, side, 4);
    png.replace(ihdr + 8, 4, side, 4);
    const quint32 crc = crc32(png.mid(ihdr, 4 + 13));
    const char crcBytes[4] = {static_cast<char>(crc >> 24), static_cast<char>(crc >> 16),
                              static_cast<char>(crc >> 8), static_cast<char>(crc)};
    png.replace(ihdr + 17, 4, crcBytes, 4);
    QBuffer header(&png);
    header.open(QIODevice::ReadOnly);
    EXPECT_EQ(QImageReader(&header).size(), QSize(100000, 100000));
    EXPECT_TRUE(decodePicture(png).isNull());
}
