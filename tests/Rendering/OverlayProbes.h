#pragma once

// Small pictures and pixel probes for the frame, magnifier and redaction tests.

#include <QColor>
#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

namespace OverlayProbes {

// A clear picture of `points` at `scale` pixels per point, set up as exports are (96 dpi for text).
inline QImage clearPicture(QSizeF points, double scale) {
    QImage image((points * scale).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    image.setDevicePixelRatio(scale);
    image.setDotsPerMeterX(3780);
    image.setDotsPerMeterY(3780);
    return image;
}

// The pixel under a point (in points).
inline QColor at(const QImage& image, double x, double y) {
    const double scale = image.devicePixelRatio();
    return image.pixelColor(int(std::floor(x * scale)), int(std::floor(y * scale)));
}

inline bool near(const QColor& a, const QColor& b, int tolerance = 3) {
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance && std::abs(a.alpha() - b.alpha()) <= tolerance;
}

inline ::testing::AssertionResult looksLike(const QColor& actual, const QColor& expected, int tolerance = 3) {
    if (near(actual, expected, tolerance))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got " << actual.name(QColor::HexArgb).toStdString() << " for "
                                         << expected.name(QColor::HexArgb).toStdString();
}

inline QColor grey(double level) {
    const int v = int(std::lround(level * 255));
    return QColor(v, v, v);
}

// How much detail survives in an area (points): the largest difference between horizontally or
// vertically neighbouring pixels, over every channel of the premultiplied pixels. Fine stripes give
// 255; an even blur or a field of equal blocks gives a few levels at most.
inline int largestNeighbourStep(const QImage& image, const QRectF& points) {
    const QImage pixels = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const double scale = image.devicePixelRatio();
    const QRect area =
        QRectF(points.topLeft() * scale, points.size() * scale).toAlignedRect() & pixels.rect();
    int largest = 0;
    const auto step = [](QRgb a, QRgb b) {
        return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                         std::abs(qBlue(a) - qBlue(b)), std::abs(qAlpha(a) - qAlpha(b))});
    };
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb here = pixels.pixel(x, y);
            if (x < area.right())
                largest = std::max(largest, step(here, pixels.pixel(x + 1, y)));
            if (y < area.bottom())
                largest = std::max(largest, step(here, pixels.pixel(x, y + 1)));
        }
    }
    return largest;
}

} // namespace OverlayProbes
