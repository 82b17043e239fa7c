/*
 * Works out which pixels of an image element's picture show and where they lie in the element. The
 * picture is laid out in the frame's local points, cut to the picture area, widened to whole
 * pixels and turned into unit rectangles. The two methods then convert between the element's unit
 * space and that of the pixel part.
 */
#include "Rendering/Geometry/ShownPicture.h"

#include "Document/Element/FrameGeometry.h"
#include "Rendering/Geometry/MagnifierGeometry.h"

#include <cmath>

namespace {

QRectF unitRectIn(const QSizeF& size, const QRectF& local) {
    return {local.x() / size.width(), local.y() / size.height(), local.width() / size.width(),
            local.height() / size.height()};
}

} // namespace

// The part can reach a fraction of a pixel past the visible area, so the mapped rectangle is cut
// again here.
QRectF ShownPicture::elementRect(const QRectF& partUnit) const {
    const QRectF mapped(part.x() + partUnit.x() * part.width(), part.y() + partUnit.y() * part.height(),
                        partUnit.width() * part.width(), partUnit.height() * part.height());
    const QRectF cut = mapped.normalized() & visible;
    return cut.width() > 0 && cut.height() > 0 ? cut : QRectF();
}

// Not cut: a point outside the part gives values below 0 or above 1.
QPointF ShownPicture::partPoint(QPointF elementUnit) const {
    return {(elementUnit.x() - part.x()) / part.width(), (elementUnit.y() - part.y()) / part.height()};
}

std::optional<ShownPicture> shownPicture(const CanvasElement& image, QSize pictureSize) {
    const QSizeF size = image.size;
    // Written as negated comparisons so that NaN sizes are turned away too, before anything
    // divides by them.
    if (pictureSize.isEmpty() || !(size.width() > 0) || !(size.height() > 0) ||
        !std::isfinite(size.width()) || !std::isfinite(size.height())) {
        return std::nullopt;
    }
    // As the painters lay it out, in the frame's local points.
    const QRectF area = framedContentRect(image.framePreset, size) & QRectF(QPointF(0, 0), size);
    const QRectF laidOut = hostPictureRect(QSizeF(pictureSize), area);
    const QRectF visible = laidOut & area;
    if (!(visible.width() > 0) || !(visible.height() > 0)) {
        return std::nullopt;
    }
    // One scale serves both axes because aspect fill keeps the picture's proportions.
    const double pixelsPerPoint = pictureSize.width() / laidOut.width();
    // A 401 by 200 picture in a plain 100 by 100 frame shows pixels 100.5 to 300.5 across, which
    // widen to columns 100 to 300. The 1e-6 below stops rounding errors from adding a column or
    // row.
    const QRectF pixels((visible.topLeft() - laidOut.topLeft()) * pixelsPerPoint,
                        visible.size() * pixelsPerPoint);
    // Pixels cut by the edge count whole: a sliver of a letter that shows is read and covered too.
    const QRect whole =
        QRect(QPoint(int(std::floor(pixels.left() + 1e-6)), int(std::floor(pixels.top() + 1e-6))),
              QPoint(int(std::ceil(pixels.right() - 1e-6)) - 1, int(std::ceil(pixels.bottom() - 1e-6)) - 1)) &
        QRect(QPoint(0, 0), pictureSize);
    if (whole.isEmpty()) {
        return std::nullopt;
    }
    const QRectF wholeLocal(laidOut.topLeft() + QPointF(whole.topLeft()) / pixelsPerPoint,
                            QSizeF(whole.size()) / pixelsPerPoint);
    return ShownPicture{whole, unitRectIn(size, wholeLocal), unitRectIn(size, visible)};
}
