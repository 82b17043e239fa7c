/*
 * Checks compareImages on small pictures made in memory: the per-pixel tolerance, the alpha
 * channel, equal pictures and unequal sizes.
 */
#include "support/GoldenImage.h"

#include <QColor>
#include <gtest/gtest.h>

namespace {

QImage filled(QSize size, QColor colour) {
    QImage image(size, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

} // namespace

TEST(CompareImages, CountsPixelsBeyondTheToleranceOnEveryChannel) {
    QImage expected = filled({4, 3}, QColor(10, 20, 30, 255));
    // The copy shares its pixels until the first setPixelColor detaches it, so expected stays
    // unchanged.
    QImage actual = expected;
    actual.setPixelColor(0, 0, QColor(12, 20, 30, 255)); // within 2
    actual.setPixelColor(1, 0, QColor(10, 20, 30, 250)); // alpha off by 5
    actual.setPixelColor(2, 2, QColor(10, 90, 30, 255)); // green off by 70

    const ImageDifference difference = compareImages(actual, expected, 2);
    EXPECT_TRUE(difference.sameSize);
    EXPECT_EQ(difference.differingPixels, 2);
    EXPECT_EQ(difference.largestChannelDifference, 70);
    // The colour squares are 4 + 4900 over 12 pixels times 3 channels, about 136, which gives
    // roughly 26.8 dB.
    EXPECT_LT(difference.psnr, 40);
}

TEST(CompareImages, EqualPicturesHaveInfinitePsnrAndSizesMustAgree) {
    const QImage image = filled({5, 5}, Qt::red);
    EXPECT_TRUE(std::isinf(compareImages(image, image, 0).psnr));
    EXPECT_FALSE(compareImages(image, filled({5, 4}, Qt::red), 0).sameSize);
}
