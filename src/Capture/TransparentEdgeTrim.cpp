/*
 * Finds the smallest rectangle around the visible pixels by scanning rows from both ends, then
 * copies that part of the picture. The input comes back unchanged when there is nothing to cut or
 * the copy fails.
 */
#include "Capture/TransparentEdgeTrim.h"

namespace {

constexpr int minimumVisibleAlpha = 9;

} // namespace

std::optional<QRect> opaquePixelBounds(const QImage& picture) {
    if (picture.isNull() || !picture.hasAlphaChannel()) {
        return std::nullopt;
    }
    // One known layout to scan; alpha is the same premultiplied or not.
    const QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    const int width = image.width();
    const int height = image.height();
    // minX and maxX start beyond the picture's edges so that the first visible row replaces both;
    // a negative minY means no such row has been met.
    int minX = width, maxX = -1, minY = -1, maxY = -1;
    for (int y = 0; y < height; ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        int first = -1;
        for (int x = 0; x < width; ++x) {
            if (qAlpha(row[x]) >= minimumVisibleAlpha) {
                first = x;
                break;
            }
        }
        if (first < 0) {
            continue;
        }
        int last = first;
        // Stops short of first, so a row with a single visible pixel keeps last equal to first.
        for (int x = width - 1; x > first; --x) {
            if (qAlpha(row[x]) >= minimumVisibleAlpha) {
                last = x;
                break;
            }
        }
        if (minY < 0) {
            minY = y;
        }
        maxY = y;
        minX = std::min(minX, first);
        maxX = std::max(maxX, last);
    }
    if (minY < 0) {
        return std::nullopt;
    }
    // Both ends are inclusive, hence the + 1: columns 3 to 7 make a width of 5.
    return QRect(minX, minY, maxX - minX + 1, maxY - minY + 1);
}

QImage trimTransparentEdges(const QImage& picture) {
    const std::optional<QRect> bounds = opaquePixelBounds(picture);
    if (!bounds || *bounds == picture.rect()) {
        return picture;
    }
    QImage cropped = picture.copy(*bounds);
    if (cropped.isNull()) {
        return picture;
    }
    cropped.setDevicePixelRatio(picture.devicePixelRatio());
    return cropped;
}
