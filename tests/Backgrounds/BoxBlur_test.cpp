/*
 * Checks the box widths chosen to imitate a Gaussian of a given sigma, and the blur itself on a
 * hard edge, a flat colour and a null image. The edge must turn into a ramp that never falls back,
 * with the border pixels unchanged.
 */
#include "Backgrounds/BoxBlur.h"

#include <QPainter>
#include <cmath>
#include <gtest/gtest.h>

namespace {

QImage halves(int width, int height, QColor left, QColor right) {
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    painter.fillRect(0, 0, width / 2, height, left);
    painter.fillRect(width / 2, 0, width - width / 2, height, right);
    return image;
}

int luma(QRgb p) {
    return qGray(p);
}

} // namespace

TEST(BoxBlur, BoxWidthsMatchTheVarianceOfTheGaussian) {
    for (double sigma : {1.0, 2.5, 8.0, 28.0}) {
        const std::vector<int> widths = BoxBlur::boxWidths(sigma);
        ASSERT_EQ(widths.size(), 3u);
        double variance = 0;
        for (int w : widths) {
            // An odd box has a middle pixel, so a pass does not shift the picture.
            EXPECT_EQ(w % 2, 1);
            // A box of width w has variance (w² - 1) / 12, and the variances of successive blurs
            // add up: three boxes of width 3 give 2, a sigma of about 1.41.
            variance += (double(w) * w - 1) / 12;
        }
        EXPECT_NEAR(std::sqrt(variance), sigma, 0.5 + sigma * 0.05) << sigma;
    }
}

TEST(BoxBlur, AnEdgeBecomesASmoothRampAndFlatAreasStayFlat) {
    const QImage source = halves(200, 20, Qt::black, Qt::white);
    const QImage blurred = BoxBlur::blurred(source, 10);
    ASSERT_EQ(blurred.size(), source.size());
    int previous = -1;
    for (int x = 0; x < 200; ++x) {
        const int v = luma(blurred.pixel(x, 10));
        EXPECT_GE(v, previous) << x; // monotonic: no ringing
        previous = v;
    }
    // The edge lies between columns 99 and 100, so this pixel sits just right of the middle.
    EXPECT_NEAR(luma(blurred.pixel(100, 10)), 128, 8);
    // Edges repeat the border: the ends stay black and white instead of fading.
    EXPECT_EQ(luma(blurred.pixel(0, 0)), 0);
    EXPECT_EQ(luma(blurred.pixel(199, 19)), 255);

    QImage flat(64, 48, QImage::Format_ARGB32_Premultiplied);
    flat.fill(QColor(40, 120, 200));
    const QImage still = BoxBlur::blurred(flat, 6);
    for (QPoint p : {QPoint(0, 0), QPoint(63, 47), QPoint(30, 20)})
        EXPECT_EQ(still.pixel(p), flat.pixel(p));
    EXPECT_TRUE(BoxBlur::blurred(QImage(), 5).isNull());
}
