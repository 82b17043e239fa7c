/*
 * Turns an image element's fractional crop into picture pixels, or into a picture cut from the
 * cache, and yields an empty result for other kinds.
 */
#include "Rendering/Painters/CroppedPicture.h"

#include "Document/Element/CroppedPictureCache.h"

QRectF croppedPixelRect(const CanvasElement& element) {
    const QImage& picture = element.kind.image;
    if (!element.isKind(CanvasElementKind::Type::image) || picture.isNull()) {
        return {};
    }
    const QRectF whole(0, 0, picture.width(), picture.height());
    if (!element.cropRect) {
        return whole;
    }
    // A crop reaching outside the picture is cut to it: (0.5, 0, 1, 0.5) on 400×200 pixels keeps
    // (200, 0, 200, 100).
    const QRectF unit = element.cropRect->normalized() & QRectF(0, 0, 1, 1);
    const QRectF pixels(unit.x() * whole.width(), unit.y() * whole.height(), unit.width() * whole.width(),
                        unit.height() * whole.height());
    return pixels.width() > 0 && pixels.height() > 0 ? pixels : QRectF();
}

QImage croppedImage(const CanvasElement& element) {
    const QImage& picture = element.kind.image;
    if (!element.isKind(CanvasElementKind::Type::image) || picture.isNull()) {
        return {};
    }
    if (!element.cropRect) {
        return picture;
    }
    return cachedCroppedImage(picture, *element.cropRect);
}
