/*
 * Scales a picture to cover a frame and draws it there, leaving the painter's state as it was.
 */
#include "Backgrounds/PictureFill.h"

#include <algorithm>

QRectF aspectFillRect(QSizeF content, const QRectF& frame) {
    if (content.width() <= 0 || content.height() <= 0)
        return frame;
    // The larger ratio covers both sides: 100 × 50 content in a 200 × 200 frame takes max(2, 4) =
    // 4 and becomes 400 × 200.
    const double scale = std::max(frame.width() / content.width(), frame.height() / content.height());
    QRectF rect(QPointF(0, 0), content * scale);
    rect.moveCenter(frame.center());
    return rect;
}

void drawPictureFilling(QPainter& painter, const QImage& picture, const QRectF& frame) {
    if (picture.isNull())
        return;
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    // Pixel proportions: the picture's point size has the same ones.
    painter.drawImage(aspectFillRect(QSizeF(picture.size()), frame), picture, QRectF(picture.rect()));
    painter.restore();
}
