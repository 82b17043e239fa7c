/*
 * Checks that a picture survives being written as PNG and read back, and that unusable bytes give
 * a null image. The test pictures are built and encoded in memory, so no files are needed.
 */
#include "Document/PictureCodec.h"
#include "PngFixtures.h"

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

} // namespace

TEST(PictureCodec, PngKeepsPixelsAndPixelRatio) {
    // The colours are opaque, so the premultiplied format loses nothing to rounding and exact
    // comparison is fair. The single odd pixel shows that positions are kept too. The decoder is
    // given nothing but the bytes, so the pixel ratio has to travel inside them.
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
    QByteArray png = pngClaimingSize(QSize(100000, 100000));
    QBuffer header(&png);
    header.open(QIODevice::ReadOnly);
    // Reading the size back proves that the header itself is sound, so the refusal below is not
    // down to a broken one.
    EXPECT_EQ(QImageReader(&header).size(), QSize(100000, 100000));
    EXPECT_TRUE(decodePicture(png).isNull());
}
