/*
 * Finds the box that stands out from a plain border colour, and builds enlarged or cropped
 * pictures. Detection draws the picture into a small premultiplied RGBA buffer, takes the
 * commonest colour along its outer edge as the background, then scans all pixels for those that
 * differ from it. The result is in fractions, so it holds for the full-size picture too. Extending
 * a canvas is a separate step that takes its rectangle in pixels.
 */
#include "Document/Layout/SubjectDetector.h"

#include "Platform/InputLimits.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <unordered_map>

namespace {

constexpr double maxAnalysedSide = 2048;
constexpr double dominantShare = 0.6;
constexpr int channelTolerance = 16;

// Sums of the exact channel values beside the count, so that the average colour is finer than the
// coarse key that groups the pixels.
struct Bucket {
    std::int64_t count = 0;
    std::int64_t r = 0;
    std::int64_t g = 0;
    std::int64_t b = 0;
    std::int64_t a = 0;
};

} // namespace

std::optional<SubjectDetector::Subject> SubjectDetector::detect(const QImage& picture) {
    if (picture.isNull()) {
        return std::nullopt;
    }
    const int w = picture.width();
    const int h = picture.height();
    const double s = std::min(maxAnalysedSide / std::max(w, h), 1.0);
    // A very long, thin picture could shrink to 0 or 1 pixels on its short side, which scanPixels
    // turns down.
    const int dw = std::max(2, static_cast<int>(std::round(w * s)));
    const int dh = std::max(2, static_cast<int>(std::round(h * s)));

    QImage work(dw, dh, QImage::Format_RGBA8888_Premultiplied);
    if (work.isNull()) {
        return std::nullopt;
    }
    work.fill(Qt::transparent);
    {
        QImage source = picture;
        source.setDevicePixelRatio(1);
        // The inner block ends the painter before the pixels are read.
        QPainter painter(&work);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(QRectF(0, 0, dw, dh), source);
    }
    return scanPixels(work.constBits(), dw, dh, work.bytesPerLine());
}

std::optional<SubjectDetector::Subject> SubjectDetector::scanPixels(const std::uint8_t* pixels, int width,
                                                                    int height, qsizetype bytesPerLine) {
    if (pixels == nullptr || width < 2 || height < 2) {
        return std::nullopt;
    }
    const auto pixel = [&](int x, int y) { return pixels + y * bytesPerLine + x * 4; };

    std::unordered_map<int, Bucket> histogram;
    const auto sample = [&](int x, int y) {
        const std::uint8_t* p = pixel(x, y);
        // Each channel is cut to 16 levels and the four are packed like digits in base 16, so
        // near-equal colours share a bucket; opaque white gets 15 × 4096 + 15 × 256 + 15 × 16 + 15
        // = 65535.
        const int key = (p[3] / 16) * 4096 + (p[0] / 16) * 256 + (p[1] / 16) * 16 + (p[2] / 16);
        Bucket& bucket = histogram[key];
        ++bucket.count;
        bucket.r += p[0];
        bucket.g += p[1];
        bucket.b += p[2];
        bucket.a += p[3];
    };
    for (int x = 0; x < width; ++x) {
        sample(x, 0);
    }
    for (int x = 0; x < width; ++x) {
        sample(x, height - 1);
    }
    // The first and last rows are left out because their corners are already counted; a 4 × 3
    // picture gives 4 + 4 + 2 = 10 samples, matching the total below.
    for (int y = 1; y < height - 1; ++y) {
        sample(0, y);
        sample(width - 1, y);
    }
    const std::int64_t total = 2 * std::int64_t(width) + 2 * std::int64_t(height - 2);

    const Bucket* dominant = nullptr;
    for (const auto& entry : histogram) {
        if (dominant == nullptr || entry.second.count > dominant->count) {
            dominant = &entry.second;
        }
    }
    // Without one colour on at least 60% of the edge there is no plain framing to measure against.
    if (dominant == nullptr ||
        static_cast<double>(dominant->count) / static_cast<double>(total) < dominantShare) {
        return std::nullopt;
    }
    const int avgR = static_cast<int>(dominant->r / dominant->count);
    const int avgG = static_cast<int>(dominant->g / dominant->count);
    const int avgB = static_cast<int>(dominant->b / dominant->count);
    const int avgA = static_cast<int>(dominant->a / dominant->count);

    int minX = width;
    int maxX = -1;
    int minY = height;
    int maxY = -1;
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* row = pixel(0, y);
        for (int x = 0; x < width; ++x) {
            const std::uint8_t* p = row + x * 4;
            // One channel is enough to differ, and a difference of exactly 16 still counts as
            // background.
            const bool differs =
                std::abs(p[0] - avgR) > channelTolerance || std::abs(p[1] - avgG) > channelTolerance ||
                std::abs(p[2] - avgB) > channelTolerance || std::abs(p[3] - avgA) > channelTolerance;
            if (differs) {
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
            }
        }
    }
    if (maxX < 0) {
        return std::nullopt;
    }

    // Both ends are inclusive, hence the + 1: columns 2 to 5 of 10 give x 0.2 and width 0.4.
    Subject subject;
    subject.rect = QRectF(double(minX) / width, double(minY) / height, double(maxX - minX + 1) / width,
                          double(maxY - minY + 1) / height);
    const double alpha = avgA / 255.0;
    if (alpha < 0.02) {
        subject.background = QColor(Qt::transparent);
    } else {
        // Undoes the premultiplication: a channel of 64 at alpha 128 becomes 0.5. The branch above
        // keeps alpha from being zero here.
        const auto unpremultiplied = [alpha](int channel) { return std::min(1.0, channel / 255.0 / alpha); };
        subject.background = QColor::fromRgbF(
            static_cast<float>(unpremultiplied(avgR)), static_cast<float>(unpremultiplied(avgG)),
            static_cast<float>(unpremultiplied(avgB)), static_cast<float>(alpha));
    }
    return subject;
}

QImage extendedCanvas(const QImage& picture, const QRectF& rect, const QColor& fill) {
    if (picture.isNull()) {
        return {};
    }
    const double w = std::round(rect.width());
    const double h = std::round(rect.height());
    // The negated comparisons also reject NaN, and the limits are checked as doubles before the
    // casts to int, which could otherwise overflow.
    if (!(w > 0) || !(h > 0) || w > InputLimits::maxPictureSide || h > InputLimits::maxPictureSide ||
        w * h > static_cast<double>(InputLimits::maxPicturePixels)) {
        return {};
    }
    QImage result(static_cast<int>(w), static_cast<int>(h), QImage::Format_ARGB32_Premultiplied);
    if (result.isNull()) {
        return {};
    }
    result.fill(fill.isValid() && fill.alphaF() > 0 ? fill : QColor(Qt::transparent));
    {
        QImage source = picture;
        // With its own ratio the picture would be drawn scaled down; at 1 each of its pixels
        // covers one pixel of the result. The ratio is put back only after drawing.
        source.setDevicePixelRatio(1);
        QPainter painter(&result);
        // A rectangle starting at x = -10 puts the picture 10 pixels in, leaving a filled strip on
        // the left.
        painter.drawImage(QPointF(-rect.x(), -rect.y()), source);
    }
    result.setDevicePixelRatio(picture.devicePixelRatio());
    return result;
}
