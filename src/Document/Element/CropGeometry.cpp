/*
 * Converts between unit crop rectangles, displayed sizes and picture pixels. A newly drawn crop is
 * first composed with the current one in unit numbers, and cropImage later turns the result into
 * whole pixels through cropPixelRect and copies those out.
 */
#include "Document/Element/CropGeometry.h"

#include <cmath>

QRectF composedCropRect(const std::optional<QRectF>& current, const QRectF& drawn, const QSizeF& displayed) {
    const QRectF old = current.value_or(QRectF(0, 0, 1, 1));
    const double w = displayed.width();
    const double h = displayed.height();
    // Written as negated comparisons so that a NaN size also lands here.
    if (!(w > 0) || !(h > 0)) {
        return old;
    }
    // The drawn part is a fraction of what is shown, which is itself a part of the picture. With a
    // current x of 0.5 and width of 0.5, drawing from 50 to 100 in a width of 100 gives x 0.75 and
    // width 0.25.
    const QRectF composed(old.x() + drawn.x() / w * old.width(), old.y() + drawn.y() / h * old.height(),
                          drawn.width() / w * old.width(), drawn.height() / h * old.height());
    return composed.intersected(QRectF(0, 0, 1, 1));
}

QSizeF uncroppedSize(QSizeF displayed, const QRectF& crop) {
    // A width of 200 that shows a quarter of the picture gives 800.
    return {crop.width() > 0 ? displayed.width() / crop.width() : displayed.width(),
            crop.height() > 0 ? displayed.height() / crop.height() : displayed.height()};
}

QRect cropPixelRect(QSize pixels, const QRectF& crop) {
    const QRectF unit = crop.normalized();
    const double x = std::floor(unit.x() * pixels.width());
    const double y = std::floor(unit.y() * pixels.height());
    const double w = std::max(1.0, std::round(unit.width() * pixels.width()));
    const double h = std::max(1.0, std::round(unit.height() * pixels.height()));
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(w) || !std::isfinite(h)) {
        return {};
    }
    // Held to the picture in floating point first, so that far-off numbers never overflow an int.
    const QRectF kept = QRectF(x, y, w, h).intersected(QRectF(0, 0, pixels.width(), pixels.height()));
    // A crop starting at the right edge still has its minimum width of 1 here, but nothing of it
    // is left inside the picture.
    if (kept.width() < 1 || kept.height() < 1) {
        return {};
    }
    return kept.toRect();
}

QImage cropImage(const QImage& picture, const QRectF& crop) {
    if (picture.isNull()) {
        return {};
    }
    const QRect pixels = cropPixelRect(picture.size(), crop);
    if (pixels.isEmpty()) {
        return {};
    }
    QImage cropped = picture.copy(pixels);
    cropped.setDevicePixelRatio(picture.devicePixelRatio());
    return cropped;
}
