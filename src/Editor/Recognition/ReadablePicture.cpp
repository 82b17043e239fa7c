#include "Editor/Recognition/ReadablePicture.h"

#include "Document/Element/CroppedPictureCache.h"

#include <QPainter>
#include <QPolygonF>

using Type = CanvasElementKind::Type;

QImage readablePicture(const QList<CanvasElement>& elements, qsizetype index) {
    const CanvasElement& image = elements.at(index);
    QImage picture =
        image.cropRect ? cachedCroppedImage(image.kind.image, *image.cropRect) : image.kind.image;
    if (picture.isNull() || image.size.isEmpty()) {
        return picture;
    }
    QPainter painter;
    for (qsizetype i = index + 1; i < elements.size(); ++i) {
        const CanvasElement& above = elements.at(i);
        if (!above.isKind(Type::blur) || above.isHidden || !above.hasFiniteFrame()) {
            continue;
        }
        // The redaction's corners in pixels of the picture, which fills the image's unrotated frame.
        QPolygonF covered;
        for (const QPointF& corner : above.corners()) {
            const QPointF unit = image.unitPoint(image.localPoint(corner));
            covered << QPointF(unit.x() * picture.width(), unit.y() * picture.height());
        }
        if (!covered.boundingRect().intersects(QRectF(picture.rect()))) {
            continue;
        }
        if (!painter.isActive()) {
            picture = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
            painter.begin(&picture);
            painter.setPen(Qt::NoPen);
            painter.setBrush(Qt::black);
        }
        painter.drawPolygon(covered);
    }
    return picture;
}
