/*
 * Maps a crop drawn on screen back to the full picture, then cuts the pixels a unit crop covers.
 */
#include "Document/CropGeometry.h"

#include <cmath>

// With `current` (0.5, 0, 0.5, 1), a 200 x 100 frame and `drawn` (50, 0, 100, 100), the result is
// (0.625, 0, 0.25, 1). Both sides of `displayed` are divisors and must not be zero.
QRectF composedCropRect(const std::optional<QRectF>& current, const QRectF& drawn, const QSizeF& displayed) {
    const QRectF old = current.value_or(QRectF(0, 0, 1, 1));
    const double w = displayed.width();
    const double h = displayed.height();
    const QRectF composed(old.x() + drawn.x() / w * old.width(), old.y() + drawn.y() / h * old.height(),
                          drawn.width() / w * old.width(), drawn.height() / h * old.height());
    return composed.intersected(QRectF(0, 0, 1, 1));
}

QImage croppedPicture(const QImage& picture, const QRectF& crop) {
    const auto edge = [](double unit, int side) { return static_cast<int>(std::lround(unit * side)); };
    // Edges are rounded, not sizes, so two crops that share an edge meet without a gap or overlap.
    const int left = edge(crop.left(), picture.width());
    const int top = edge(crop.top(), picture.height());
    const QRect pixels = QRect(left, top, edge(crop.right(), picture.width()) - left,
                               edge(crop.bottom(), picture.height()) - top)
                             .intersected(picture.rect());
    if (pixels.isEmpty()) {
        return picture;
    }
    QImage cropped = picture.copy(pixels);
    cropped.setDevicePixelRatio(picture.devicePixelRatio());
    return cropped;
}
