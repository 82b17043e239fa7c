/*
 * Checks the arithmetic of cropping and the cache of cropped pictures. A crop is kept in fractions
 * of the whole picture; a new one drawn on the displayed part is composed with it, then turned
 * into whole pixels and cut out. The cache hands out such cuts again for the same picture data and
 * crop. Its tests compare QImage cache keys, which tell a reused image from a new one with equal
 * pixels.
 */
#include "Document/Element/CropGeometry.h"
#include "Document/Element/CroppedPictureCache.h"
#include "Document/GeometryPrinters.h"

#include <gtest/gtest.h>

namespace {

QImage filled(QSize size, QColor color) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(color);
    return image;
}

TEST(CropGeometry, CropsComposeInFractionsOfTheWholePicture) {
    const struct {
        // Without a value the whole picture is showing.
        std::optional<QRectF> current;
        QRectF drawn;
        QSizeF displayed;
        QRectF expected;
    } cases[] = {
        {std::nullopt, {200, 0, 200, 300}, {400, 300}, {0.5, 0, 0.5, 1}},
        {QRectF(0.5, 0, 0.5, 1), {100, 0, 100, 300}, {200, 300}, {0.75, 0, 0.25, 1}},
        {QRectF(0.2, 0.2, 0.5, 0.5), {0, 0, 50, 50}, {100, 100}, {0.2, 0.2, 0.25, 0.25}},
        // Held to the unit square.
        {std::nullopt, {-50, 0, 100, 100}, {100, 100}, {0, 0, 0.5, 1}},
        // A displayed side without length keeps the current crop.
        {QRectF(0.1, 0.1, 0.5, 0.5), {0, 0, 10, 10}, {0, 100}, {0.1, 0.1, 0.5, 0.5}},
        {std::nullopt, {0, 0, 10, 10}, {100, 0}, {0, 0, 1, 1}},
    };
    for (const auto& c : cases) {
        // The second row draws the right half of a picture already cropped to its right half: x =
        // 0.5 + 100 / 200 × 0.5 = 0.75 and width = 100 / 200 × 0.5 = 0.25.
        EXPECT_EQ(composedCropRect(c.current, c.drawn, c.displayed), c.expected) << c.drawn.x();
    }
    // Dividing by the crop undoes it: 200 / 0.5 = 400 wide and 300 / 1 = 300 high.
    EXPECT_EQ(uncroppedSize({200, 300}, {0.5, 0, 0.5, 1}), QSizeF(400, 300));
    EXPECT_EQ(uncroppedSize({200, 300}, {0.5, 0, 0, 0.5}), QSizeF(200, 600)) << "a side without width stays";
}

TEST(CropGeometry, PixelRectanglesRoundTheOriginDownAndTheSidesToTheNearestPixel) {
    const struct {
        QSize pixels;
        QRectF unit;
        QRect expected;
    } cases[] = {
        {{1000, 500}, {0.3333, 0.5, 0.3334, 0.5}, {333, 250, 333, 250}},
        {{1000, 500}, {0, 0, 1, 1}, {0, 0, 1000, 500}},
        {{1000, 500}, {0.5, 0.5, 0.0001, 0.0001}, {500, 250, 1, 1}}, // thinner than a pixel: one pixel
        {{10, 10}, {0.25, 0, 0.25, 1}, {2, 0, 3, 10}},               // 2.5 rounds away from zero
        {{100, 100}, {0.9, 0.9, 0.5, 0.5}, {90, 90, 10, 10}},        // held to the picture
        {{100, 100}, {1.5, 0, 0.5, 1}, {}},                          // wholly outside: nothing
        {{100, 100}, {-2, -2, 0.5, 0.5}, {}},
        {{100, 100}, {0, 0, qInf(), 1}, {}},
    };
    for (const auto& c : cases) {
        // In the first row 0.3333 × 1000 = 333.3 gives the origin 333, and 0.3334 × 1000 = 333.4
        // gives the width 333. In the 10 × 10 row 2.5 becomes 2 as an origin but 3 as a width.
        EXPECT_EQ(cropPixelRect(c.pixels, c.unit), c.expected) << c.unit.x() << " " << c.unit.width();
    }
}

TEST(CropGeometry, CroppingKeepsThePixelRatioAndNeverGivesTheWholePictureForNothing) {
    QImage picture = filled({200, 100}, Qt::red);
    picture.setDevicePixelRatio(2);
    // The crop counts pixels, not points: half of 200 × 100 pixels is 100 × 100, and the ratio of
    // 2 is carried over.
    const QImage half = cropImage(picture, {0.5, 0, 0.5, 1});
    EXPECT_EQ(half.size(), QSize(100, 100));
    EXPECT_EQ(half.devicePixelRatio(), 2);
    // QImage::copy() takes a null rectangle to mean the whole image, so a crop without pixels has
    // to be answered with a null image instead.
    EXPECT_TRUE(cropImage(picture, {2, 2, 1, 1}).isNull());
    EXPECT_TRUE(cropImage(QImage(), {0, 0, 1, 1}).isNull());
}

TEST(CroppedPictureCache, FindsAPartByThePicturesDataAndTheExactCrop) {
    CroppedPictureCache cache;
    const QImage picture = filled({100, 100}, Qt::red);
    const QRectF left(0, 0, 0.5, 1);
    const QImage first = cache.cropped(picture, left);
    // Equal keys show that the stored image came back; a second cut would have equal pixels but
    // another key.
    EXPECT_EQ(cache.cropped(picture, left).cacheKey(), first.cacheKey()) << "the same part again";
    EXPECT_EQ(cache.cropped(QImage(picture), left).cacheKey(), first.cacheKey()) << "a copy shares the data";
    // Far less than a pixel wider, so the same pixels are cut, yet the crop is looked up by its
    // exact numbers and gets an entry of its own.
    EXPECT_NE(cache.cropped(picture, QRectF(0, 0, 0.5 + 1e-12, 1)).cacheKey(), first.cacheKey());

    // A new picture of the same size never meets the old one's part, even where the old one was.
    const QImage replaced = filled({100, 100}, Qt::blue);
    EXPECT_EQ(cache.cropped(replaced, left).pixelColor(0, 0), QColor(Qt::blue));
    QImage edited = picture;
    // Writing a pixel detaches this copy from the shared data and gives it a new cache key, so the
    // old part no longer matches.
    edited.setPixelColor(0, 0, Qt::green);
    EXPECT_EQ(cache.cropped(edited, left).pixelColor(0, 0), QColor(Qt::green));

    // A crop without pixels gives nothing and is not kept.
    const qsizetype count = cache.count();
    EXPECT_TRUE(cache.cropped(picture, QRectF(3, 3, 1, 1)).isNull());
    EXPECT_EQ(cache.count(), count);
    cache.purge();
    EXPECT_EQ(cache.count(), 0);
    EXPECT_EQ(cache.bytes(), 0);
}

TEST(CroppedPictureCache, StaysWithinItsBytesDroppingTheLeastRecentlyUsed) {
    const QImage picture = filled({100, 100}, Qt::red);
    // Each part is 50 × 50 pixels of four bytes, 10,000 bytes, so the cache below has room for
    // exactly three.
    const qint64 quarter = 50 * 50 * 4;
    CroppedPictureCache cache(3 * quarter);
    const QRectF parts[] = {{0, 0, 0.5, 0.5}, {0.5, 0, 0.5, 0.5}, {0, 0.5, 0.5, 0.5}, {0.5, 0.5, 0.5, 0.5}};
    // Only the keys are kept, which is enough to tell later whether the same image comes back.
    const qint64 firstKey = cache.cropped(picture, parts[0]).cacheKey();
    const qint64 secondKey = cache.cropped(picture, parts[1]).cacheKey();
    cache.cropped(picture, parts[2]);
    cache.cropped(picture, parts[0]); // used again: the second is now the oldest
    // Before this call the order from oldest to newest is second, third, first. The fourth part
    // needs room, so the second is dropped.
    cache.cropped(picture, parts[3]);
    EXPECT_EQ(cache.count(), 3);
    EXPECT_LE(cache.bytes(), 3 * quarter);
    EXPECT_EQ(cache.cropped(picture, parts[0]).cacheKey(), firstKey);
    // The dropped part is cut anew and so has a new key.
    EXPECT_NE(cache.cropped(picture, parts[1]).cacheKey(), secondKey);

    // A part larger than the whole cache is handed out without being kept.
    CroppedPictureCache tiny(100);
    // The part takes 10,000 bytes against a limit of 100.
    EXPECT_EQ(tiny.cropped(picture, parts[0]).size(), QSize(50, 50));
    EXPECT_EQ(tiny.count(), 0);
}

} // namespace
