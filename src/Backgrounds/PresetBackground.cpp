#include "Backgrounds/PresetBackground.h"

#include "Backgrounds/BackgroundRenderCache.h"
#include "Backgrounds/PictureFill.h"

#include <algorithm>
#include <cmath>

QSize presetTargetPixelSize(QSizeF size, QSizeF renderSize, double pixelScale) {
    if (!std::isfinite(pixelScale) || pixelScale <= 0)
        pixelScale = 1;
    const double rw = renderSize.width() > 1 ? size.width() / renderSize.width() : size.width();
    const double rh = renderSize.height() > 1 ? size.height() / renderSize.height() : size.height();
    double factor = std::ceil(pixelScale * std::max(rw, rh));
    if (!std::isfinite(factor) || factor < 1)
        factor = 1;
    const BackgroundRenderCache::Key key =
        BackgroundRenderCache::makeKey(QString(), BackgroundRenderCache::fullSizeCap, renderSize * factor);
    return QSize(key.width, key.height);
}

bool paintPresetBackground(QPainter& painter, const BackgroundPreset& preset, QSizeF size, QSizeF renderSize,
                           double pixelScale) {
    const QSize target = presetTargetPixelSize(size, renderSize, pixelScale);
    const QImage picture =
        BackgroundRenderCache::shared().image(preset, BackgroundRenderCache::fullSizeCap, target);
    if (picture.isNull())
        return false;
    drawPresetPicture(painter, picture, size);
    return true;
}

void drawPresetPicture(QPainter& painter, const QImage& picture, QSizeF size) {
    const QRectF frame(QPointF(0, 0), size);
    painter.save();
    painter.setClipRect(frame, Qt::IntersectClip);
    drawPictureFilling(painter, picture, frame);
    painter.restore();
}
