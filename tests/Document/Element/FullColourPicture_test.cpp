/*
 * Checks the conversion of low-depth pictures to 32-bit colour against QImage::convertToFormat(),
 * and that deeper pictures are left alone. A generator builds pictures with awkward palettes and
 * distinctive metadata, and each converted result is compared with Qt's in pixels and format, then
 * with the metadata that was set.
 */
#include "Document/Element/FullColourPicture.h"

#include <QColorSpace>
#include <QRandomGenerator>
#include <gtest/gtest.h>

namespace {

// Stripes and noise in every format, tall enough to be converted in several bands.
// A palette may also be cut short (`paletteSize` colours, so that some pixels name none) or left out.
QImage lowDepthPicture(QImage::Format format, int width, int height, bool translucentPalette,
                       int paletteSize = -1) {
    QImage source(width, height, QImage::Format_ARGB32);
    // The fixed seed makes the same picture on each run.
    QRandomGenerator noise(11);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Five rows in every 29 are noise and the rest are gradients, so rows that are swapped
            // or shifted show up as differences.
            const int level = y % 29 < 5 ? int(noise.bounded(256)) : (x * 7 + y) % 256;
            source.setPixel(x, y, qRgba(level, 255 - level, (x / 16) % 2 ? 40 : 210, 255));
        }
    }
    QImage picture = source.convertToFormat(format);
    if (translucentPalette) {
        QList<QRgb> palette = picture.colorTable();
        // Every third colour gets its index as alpha, so entry 0 is fully transparent and entry 3
        // nearly so. This gives an indexed picture an alpha channel.
        for (qsizetype i = 0; i < palette.size(); i += 3) {
            palette[i] = qRgba(qRed(palette[i]), qGreen(palette[i]), qBlue(palette[i]), int(i % 256));
        }
        picture.setColorTable(palette);
    }
    // Shortened after the alpha values are set. The pixels keep their indices, so with 16 colours
    // left an index of 16 or more names no entry.
    if (paletteSize >= 0) {
        picture.setColorTable(picture.colorTable().first(paletteSize));
    }
    // The metadata is set on the finished picture, with values unlike the defaults, so that a
    // conversion which loses one is noticed.
    picture.setDotsPerMeterX(5669);
    picture.setDotsPerMeterY(2835);
    picture.setDevicePixelRatio(2);
    picture.setOffset(QPoint(3, -4));
    picture.setText(QStringLiteral("Title"), QStringLiteral("shot"));
    picture.setColorSpace(QColorSpace::DisplayP3);
    return picture;
}

} // namespace

// Whole or in bands, the result is exactly Qt's own conversion: pixels, format and what the picture
// carries besides.
TEST(FullColourPicture, GivesQtsOwnConversionOfEveryLowDepthFormat) {
    struct Row {
        QImage::Format format;
        int width, height;
        bool translucentPalette;
        // -1 keeps the full palette, while 0 leaves an empty one.
        int paletteSize = -1;
    };
    const Row rows[] = {
        {QImage::Format_Indexed8, 301, 1000, false},   {QImage::Format_Indexed8, 300, 333, true},
        {QImage::Format_Indexed8, 17, 40, false},      {QImage::Format_Mono, 203, 517, false},
        {QImage::Format_Grayscale8, 64, 700, false},   {QImage::Format_RGB888, 99, 300, false},
        {QImage::Format_RGB16, 130, 260, false},       {QImage::Format_Indexed8, 120, 300, false, 16},
        {QImage::Format_Indexed8, 120, 300, true, 16}, {QImage::Format_Indexed8, 64, 300, false, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "format " << row.format << " " << row.width << "x" << row.height
                                        << " palette " << row.paletteSize);
        const QImage picture =
            lowDepthPicture(row.format, row.width, row.height, row.translucentPalette, row.paletteSize);
        // The target format depends on alpha: premultiplied when the picture has any, otherwise
        // plain RGB32.
        const QImage expected = picture.convertToFormat(
            picture.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
        const QImage converted = fullColourPicture(picture);
        EXPECT_EQ(converted.format(), expected.format());
        // QImage's comparison covers the pixels but not the resolution, offset, text or other
        // metadata, so those are checked one by one below.
        EXPECT_EQ(converted, expected);
        EXPECT_EQ(converted.dotsPerMeterX(), 5669);
        EXPECT_EQ(converted.dotsPerMeterY(), 2835);
        EXPECT_EQ(converted.devicePixelRatio(), 2);
        EXPECT_EQ(converted.offset(), QPoint(3, -4));
        EXPECT_EQ(converted.text(QStringLiteral("Title")), QStringLiteral("shot"));
        EXPECT_EQ(converted.colorSpace(), QColorSpace(QColorSpace::DisplayP3));
    }
}

TEST(FullColourPicture, KeepsDeepPicturesAsTheyAre) {
    // This format has 16 bits per channel, which a 32-bit picture could not hold.
    QImage deep(40, 300, QImage::Format_RGBA64);
    deep.fill(Qt::red);
    EXPECT_EQ(fullColourPicture(deep).format(), QImage::Format_RGBA64);
    EXPECT_TRUE(fullColourPicture(QImage()).isNull());
}
