/*
 * Checks the upscaler's output size, colour space, transparency, size limits, quality, progress
 * text and cancelling. For quality, a drawn screenshot is shrunk to a quarter of each side,
 * enlarged again by the upscaler and by plain bicubic resampling, and both results are measured
 * against the original. The helpers convert between QImage and the float pictures that the
 * resampler takes, and turn the size check's exception into a value that can be compared.
 */
#include "Analysis/Image/EngineScenes.h"
#include "Analysis/Image/ImageUpscaler.h"
#include "Analysis/Image/Resampling.h"

#include <QColorSpace>
#include <atomic>
#include <gtest/gtest.h>
#include <optional>

namespace {

// Three interleaved channels per pixel, scaled from 0–255 to 0–1; alpha is dropped, so this suits
// opaque pictures.
FloatPicture floats(const QImage& picture) {
    FloatPicture values(picture.width(), picture.height(), 3);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb pixel = picture.pixel(x, y);
            float* out = values.row(y) + 3 * x;
            out[0] = float(qRed(pixel)) / 255;
            out[1] = float(qGreen(pixel)) / 255;
            out[2] = float(qBlue(pixel)) / 255;
        }
    }
    return values;
}

QImage picture(const FloatPicture& values) {
    QImage made(values.width, values.height, QImage::Format_ARGB32);
    // Bicubic weights can overshoot at sharp edges, so values are clamped first: 1.02 becomes 255
    // instead of running past the byte. Adding 0.5 rounds to the nearest level, as the cast alone
    // would cut the fraction off.
    const auto level = [](float value) { return int(std::clamp(value, 0.0f, 1.0f) * 255 + 0.5f); };
    for (int y = 0; y < values.height; ++y) {
        for (int x = 0; x < values.width; ++x) {
            const float* in = values.row(y) + 3 * x;
            made.setPixel(x, y, qRgb(level(in[0]), level(in[1]), level(in[2])));
        }
    }
    return made;
}

// Each block of 4 × 4 pixels averaged into one: the screenshot a quarter of its size.
QImage shrunkByFour(const QImage& original) {
    // Whole blocks only: a remainder of up to three columns or rows is left out.
    QImage small(original.width() / 4, original.height() / 4, QImage::Format_ARGB32);
    for (int y = 0; y < small.height(); ++y) {
        for (int x = 0; x < small.width(); ++x) {
            int sums[3] = {};
            for (int j = 0; j < 4; ++j) {
                for (int i = 0; i < 4; ++i) {
                    const QRgb pixel = original.pixel(4 * x + i, 4 * y + j);
                    sums[0] += qRed(pixel);
                    sums[1] += qGreen(pixel);
                    sums[2] += qBlue(pixel);
                }
            }
            // Adding 8, half of 16, rounds the average to the nearest level: a sum of 1000 gives
            // 1008 / 16 = 63, where the exact average is 62.5.
            small.setPixel(x, y, qRgb((sums[0] + 8) / 16, (sums[1] + 8) / 16, (sums[2] + 8) / 16));
        }
    }
    return small;
}

// Peak signal-to-noise ratio in decibels, higher meaning closer. `b` must be at least as large as
// `a`, whose size sets the loops. If every channel is off by 5, the mean square is 25 and the
// result 10 * log10(65025 / 25), about 34.2 dB.
double psnr(const QImage& a, const QImage& b) {
    double squares = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            for (const int d : {qRed(p) - qRed(q), qGreen(p) - qGreen(q), qBlue(p) - qBlue(q)}) {
                squares += d * d;
            }
        }
    }
    return 10 * std::log10(255.0 * 255.0 / (squares / (3.0 * a.width() * a.height())));
}

// Gives the reason for a refusal, or nullopt when the size is accepted, so that the table of sizes
// can compare both outcomes in one expectation.
std::optional<ImageUpscaler::Failure> sizeCheck(int width, int height) {
    try {
        ImageUpscaler::checkSourceSize(width, height);
        return std::nullopt;
    } catch (const ImageUpscaler::Error& error) {
        return error.failure();
    }
}

} // namespace

TEST(ImageUpscaler, EnlargesFourTimesInEachDirectionInSrgb) {
    QImage picture = interfaceScene(1000, 500, false, 14);
    const QImage enlarged = ImageUpscaler::upscale(picture);
    EXPECT_EQ(enlarged.size(), QSize(4000, 2000));
    // The source carries no colour space, so the sRGB tag must come from the upscaler.
    EXPECT_EQ(enlarged.colorSpace(), QColorSpace(QColorSpace::SRgb));
    EXPECT_EQ(ImageUpscaler::title(ImageUpscaler::Scale::four), QStringLiteral("Upscale 4\u00D7"));
}

TEST(ImageUpscaler, KeepsOpaquePicturesOpaqueAndTransparentCornersTransparent) {
    const QImage opaque = ImageUpscaler::upscale(interfaceScene(300, 200, true, 13));
    // The lowest alpha of the whole picture is enough: a single pixel that is not opaque pulls it
    // below 255.
    int leastAlpha = 255;
    for (int y = 0; y < opaque.height(); ++y) {
        for (int x = 0; x < opaque.width(); ++x) {
            leastAlpha = std::min(leastAlpha, qAlpha(opaque.pixel(x, y)));
        }
    }
    EXPECT_EQ(leastAlpha, 255);

    QImage window(300, 200, QImage::Format_ARGB32);
    window.fill(Qt::transparent);
    {
        QPainter painter(&window);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(240, 240, 244));
        painter.drawRoundedRect(QRectF(0, 0, 300, 200), 16, 16);
    }
    const QImage enlarged = ImageUpscaler::upscale(window);
    // 300 × 200 becomes 1200 × 800, so the last pixel is (1199, 799). The corner radius grows from
    // 16 to 64, and (8, 8) is about 79 pixels from the arc's centre at (64, 64), so it is still
    // outside the shape.
    for (const QPoint corner :
         {QPoint(0, 0), QPoint(1199, 0), QPoint(0, 799), QPoint(1199, 799), QPoint(8, 8)}) {
        EXPECT_EQ(qAlpha(enlarged.pixel(corner)), 0) << corner.x() << "," << corner.y();
    }
    EXPECT_EQ(qAlpha(enlarged.pixel(600, 400)), 255);
    // The middle of the top edge must stay opaque too, which fails if the enlargement fades toward
    // the picture's border.
    EXPECT_EQ(qAlpha(enlarged.pixel(600, 0)), 255);
}

TEST(ImageUpscaler, ChecksTheSourceSize) {
    using Failure = ImageUpscaler::Failure;
    // The cases sit on both sides of two limits. A side of 4096 passes and 4097 does not, however
    // small the area; 2000 × 2000 = 4,000,000 pixels pass and 2001 × 2000 = 4,002,000 do not.
    const struct {
        int width, height;
        std::optional<Failure> failure;
    } checks[] = {{0, 10, Failure::invalidImage}, {10, 0, Failure::invalidImage},
                  {4097, 10, Failure::tooLarge},  {2001, 2000, Failure::tooLarge},
                  {4096, 976, std::nullopt},      {2000, 2000, std::nullopt}};
    for (const auto& check : checks) {
        EXPECT_EQ(sizeCheck(check.width, check.height), check.failure) << check.width << "x" << check.height;
    }
    const struct {
        int width, height;
        bool available;
    } sizes[] = {{1921, 10, false}, {0, 10, false}, {1920, 1920, true}, {1, 1, true}};
    for (const auto& size : sizes) {
        EXPECT_EQ(ImageUpscaler::isAvailable(size.width, size.height), size.available)
            << size.width << "x" << size.height;
    }
    // The refusals name the limit that applies here, one side of 1920 pixels.
    EXPECT_TRUE(ImageUpscaler::failureMessage(Failure::tooLarge).contains(QStringLiteral("1920")));
    // This size passes checkSourceSize() above but has sides over 1920, so upscale() must refuse
    // it for a different reason, unsupportedDimensions.
    QImage square(2000, 2000, QImage::Format_ARGB32);
    square.fill(Qt::white);
    try {
        ImageUpscaler::upscale(square);
        ADD_FAILURE() << "a 2000-pixel square was enlarged";
    } catch (const ImageUpscaler::Error& error) {
        EXPECT_EQ(error.failure(), Failure::unsupportedDimensions);
        EXPECT_STREQ(error.what(),
                     "Requires a supported source image no larger than 1920 \u00D7 1920 pixels.");
    }
}

// Back-projection alone comes within 0.06 dB of bicubic enlargement on these scenes, either side of
// it; the sharpening toward the extremes is what brings 0.19 to 0.31 dB more. A margin of 0.15 dB
// fails when that step is lost, weakened to nothing or turned the wrong way.
TEST(ImageUpscaler, BringsShrunkScreenshotsBackCloserThanBicubicEnlargement) {
    const struct {
        bool dark;
        int textPixels;
    } scenes[] = {{false, 14}, {true, 14}, {false, 18}, {true, 22}};
    for (const auto& scene : scenes) {
        // Both sides divide by four, so the 120 × 80 picture enlarges to exactly 480 × 320 again,
        // as the pixel-by-pixel comparison needs.
        const QImage original = interfaceScene(480, 320, scene.dark, scene.textPixels);
        const QImage small = shrunkByFour(original);
        const QImage ours = ImageUpscaler::upscale(small);
        const QImage bicubic = picture(resampled(floats(small), 480, 320, ResamplingFilter::bicubic));
        // Each scene must clear the margin by itself, so a gain on one cannot hide a loss on
        // another.
        EXPECT_GT(psnr(ours, original), psnr(bicubic, original) + 0.15)
            << (scene.dark ? "dark" : "light") << " text of " << scene.textPixels << " pixels";
    }
}

TEST(ImageUpscaler, ReportsItsProgressOnceAndStopsAtAnyCheckpoint) {
    const QImage picture = interfaceScene(300, 200, false, 13);
    QStringList reported;
    // Atomic, so the count stays right even if the callback is called from several threads.
    std::atomic<int> checkpoints = 0;
    ImageUpscaler::upscale(
        picture, [&reported](const QString& text) { reported.append(text); },
        [&checkpoints] {
            ++checkpoints;
            return false;
        });
    EXPECT_EQ(reported, QStringList{QStringLiteral("Upscaling 4\u00D7\u2026")});
    ASSERT_GE(checkpoints.load(), 4);
    // Cancels once at each checkpoint counted above, up to the last, where the work is nearly done
    // and still no picture may come back. The empty braces pass no progress callback, so the
    // upscaler must also run without one.
    for (int cancelAt = 1; cancelAt <= checkpoints; ++cancelAt) {
        std::atomic<int> asked = 0;
        EXPECT_THROW(ImageUpscaler::upscale(picture, {}, [&] { return ++asked >= cancelAt; }),
                     ImageEngineCancelled)
            << "cancelled at checkpoint " << cancelAt;
    }
}
