/*
 * Draws the path once for each band into one reused transparent image and lays that over the
 * picture, keeping to the rows and columns the path can reach.
 */
#include "Rendering/BandedFill.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace {

constexpr int bandRows = 32;

} // namespace

void fillPathInBands(QImage& picture, const QTransform& toPixels, const QPainterPath& path,
                     const QBrush& brush) {
    if (picture.isNull() || path.isEmpty()) {
        return;
    }
    // Control points enclose their curves, so their box is a sure bound; the extra pixel leaves
    // room for soft edges.
    const QRectF reach = toPixels.mapRect(path.controlPointRect()).adjusted(-1, -1, 1, 1);
    const QRect covered = reach.toAlignedRect().intersected(picture.rect());
    if (covered.isEmpty()) {
        return;
    }
    QImage band(covered.width(), bandRows, QImage::Format_ARGB32_Premultiplied);
    if (band.isNull()) {
        return;
    }
    QPainter out(&picture);
    for (int top = covered.top(); top <= covered.bottom(); top += bandRows) {
        band.fill(Qt::transparent);
        {
            QPainter painter(&band);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setTransform(toPixels * QTransform::fromTranslate(-covered.left(), -top));
            painter.fillPath(path, brush);
        }
        // With rows 10 to 79 covered, bands start at 10, 42 and 74, and the last copies 79 + 1 -
        // 74 = 6 rows.
        out.drawImage(QPoint(covered.left(), top), band,
                      QRect(0, 0, band.width(), std::min(bandRows, covered.bottom() + 1 - top)));
    }
}
