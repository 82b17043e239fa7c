/*
 * Builds the picture that text is read from out of one canvas element, and maps shapes into it.
 * readablePicture() applies the crop, cuts the result to what the frame shows, then fills the
 * visible redactions above it in black. It stores the ShownPicture it cut with, and inPicture()
 * maps with the same one, so polygons and picture share one unit space.
 */
#include "Editor/Recognition/ReadablePicture.h"

#include "Document/Element/CroppedPictureCache.h"

#include <QPainter>

using Type = CanvasElementKind::Type;

QList<QPolygonF> ReadablePicture::inPicture(const QList<QPolygonF>& elementUnit) const {
    QList<QPolygonF> mapped;
    if (!shown) {
        return mapped;
    }
    for (const QPolygonF& polygon : elementUnit) {
        QPolygonF points;
        for (const QPointF& point : polygon) {
            points << shown->partPoint(point);
        }
        mapped.append(points);
    }
    return mapped;
}

ReadablePicture readablePicture(const QList<CanvasElement>& elements, qsizetype index) {
    const CanvasElement& image = elements.at(index);
    const QImage whole =
        image.cropRect ? cachedCroppedImage(image.kind.image, *image.cropRect) : image.kind.image;
    ReadablePicture readable;
    // Measured on the cropped picture, so `pixels` counts from the crop's corner, not the
    // source's.
    readable.shown = shownPicture(image, whole.size());
    if (!readable.shown) {
        return readable;
    }
    const QRect pixels = readable.shown->pixels;
    // A copy only where the frame cuts the picture: the whole picture stays shared otherwise.
    QImage picture = pixels == whole.rect() ? whole : whole.copy(pixels);
    QPainter painter;
    // Later in the list means higher on the canvas; redactions below the picture hide nothing of
    // it.
    for (qsizetype i = index + 1; i < elements.size(); ++i) {
        const CanvasElement& above = elements.at(i);
        if (!above.isKind(Type::blur) || above.isHidden || !above.hasFiniteFrame()) {
            continue;
        }
        // The redaction's corners in pixels of the part that shows.
        QPolygonF covered;
        for (const QPointF& corner : above.corners()) {
            // From the canvas to the element's own space, its unit space, then the shown part's.
            const QPointF unit = readable.shown->partPoint(image.unitPoint(image.localPoint(corner)));
            covered << QPointF(unit.x() * picture.width(), unit.y() * picture.height());
        }
        if (!covered.boundingRect().intersects(QRectF(picture.rect()))) {
            continue;
        }
        // Started at the first redaction that reaches the picture, so an uncovered one is neither
        // converted nor copied.
        if (!painter.isActive()) {
            picture = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
            painter.begin(&picture);
            painter.setPen(Qt::NoPen);
            painter.setBrush(Qt::black);
        }
        painter.drawPolygon(covered);
    }
    if (painter.isActive()) {
        painter.end();
    }
    readable.picture = picture;
    return readable;
}
