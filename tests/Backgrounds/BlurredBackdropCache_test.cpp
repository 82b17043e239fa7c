#include "Backgrounds/BlurredBackdropCache.h"

#include <QPainter>
#include <gtest/gtest.h>

namespace {

// A stand-in screenshot: a saturated left half, a white right half with a dark bar.
QImage splitScreenshot(int width, int height) {
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    painter.fillRect(0, 0, width / 2, height, QColor(40, 90, 200));
    painter.fillRect(width / 2, 0, width - width / 2, height, Qt::white);
    painter.fillRect(width / 2, height / 3, width / 3, height / 6, QColor(30, 30, 30));
    return image;
}

double meanLightness(const QImage& image) {
    double sum = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            sum += qGray(image.pixel(x, y));
    }
    return sum / (double(image.width()) * image.height());
}

int saturation(QRgb pixel) {
    return QColor(pixel).hsvSaturation();
}

} // namespace

TEST(BlurredBackdrop, ReducesToAtMost320PixelsAndNeverEnlarges) {
    struct Case {
        int w, h, expectedW, expectedH;
    };
    for (const Case& c : {Case{1600, 1000, 320, 200}, Case{200, 100, 200, 100}, Case{500, 2000, 80, 320}}) {
        const QImage blurred =
            BlurredBackdropCache::renderBlurred(splitScreenshot(c.w, c.h), BlurredBackdropTone::darken);
        EXPECT_EQ(blurred.size(), QSize(c.expectedW, c.expectedH)) << c.w << " x " << c.h;
        EXPECT_EQ(blurred.devicePixelRatio(), 1);
    }
    // Point size does not count: a 2x capture is reduced by its pixels.
    QImage retina = splitScreenshot(1600, 1000);
    retina.setDevicePixelRatio(2);
    EXPECT_EQ(BlurredBackdropCache::renderBlurred(retina, BlurredBackdropTone::lighten).size(),
              QSize(320, 200));
    EXPECT_TRUE(BlurredBackdropCache::renderBlurred(QImage(), BlurredBackdropTone::darken).isNull());
}

TEST(BlurredBackdrop, TonesDarkenOrLightenAndBoostColourOverASoftBlur) {
    const QImage source = splitScreenshot(640, 400);
    const QImage darker = BlurredBackdropCache::renderBlurred(source, BlurredBackdropTone::darken);
    const QImage lighter = BlurredBackdropCache::renderBlurred(source, BlurredBackdropTone::lighten);
    const double sourceLightness = meanLightness(source.scaled(320, 200));
    EXPECT_LT(meanLightness(darker), sourceLightness - 30);
    EXPECT_GT(meanLightness(lighter), sourceLightness + 10);

    // Far inside the blue half the colour is stronger than the blue was, in both tones.
    EXPECT_GT(saturation(darker.pixel(5, 100)), saturation(source.pixel(10, 200)));
    // Heavy blur: across the sharp middle edge neighbouring pixels differ only a little.
    int largestStep = 0;
    for (int x = 1; x < darker.width(); ++x)
        largestStep =
            std::max(largestStep, std::abs(qGray(darker.pixel(x, 100)) - qGray(darker.pixel(x - 1, 100))));
    EXPECT_LE(largestStep, 4);
}

TEST(BlurredBackdropCacheLookups, OneRenderPerPictureAndToneUntilTheSweepOrAPurge) {
    BlurredBackdropCache cache;
    const QImage source = splitScreenshot(400, 250);
    const QImage first = cache.image(source, BlurredBackdropTone::darken);
    ASSERT_FALSE(first.isNull());
    // The same picture object, even through a copy of it, is found again: the very same picture.
    const QImage copy = source;
    EXPECT_EQ(cache.image(copy, BlurredBackdropTone::darken).cacheKey(), first.cacheKey());
    EXPECT_EQ(cache.count(), 1);
    EXPECT_NE(cache.image(source, BlurredBackdropTone::lighten).cacheKey(), first.cacheKey());
    EXPECT_EQ(cache.count(), 2);

    // A picture with the same pixels but another identity is another entry.
    cache.image(splitScreenshot(400, 250), BlurredBackdropTone::darken);
    EXPECT_EQ(cache.count(), 3);

    // Nothing to blur gives nothing and keeps what is there.
    EXPECT_TRUE(cache.image(QImage(), BlurredBackdropTone::darken).isNull());
    EXPECT_EQ(cache.count(), 3);

    std::vector<QImage> sources;
    while (cache.count() < BlurredBackdropCache::capacity) {
        sources.push_back(splitScreenshot(40, 30));
        cache.image(sources.back(), BlurredBackdropTone::darken);
    }
    // The next miss empties the cache and stores only itself.
    cache.image(splitScreenshot(40, 30), BlurredBackdropTone::lighten);
    EXPECT_EQ(cache.count(), 1);

    cache.purge();
    EXPECT_EQ(cache.count(), 0);
    EXPECT_NE(cache.image(source, BlurredBackdropTone::darken).cacheKey(), first.cacheKey());
}
