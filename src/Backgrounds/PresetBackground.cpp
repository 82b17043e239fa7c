#include "Backgrounds/PresetBackground.h"

#include "Backgrounds/BackgroundRenderCache.h"
#include "Backgrounds/BandedPresetPicture.h"
#include "Backgrounds/PictureFill.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

// From this size on, a preset picture is drawn in bands (a 1920 × 1080 picture is).
constexpr std::int64_t bandedPixels = 2000000;

} // namespace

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

QSize presetShownPixelSize(QSizeF size, QSizeF renderSize, double pixelScale) {
    const double scale = std::isfinite(pixelScale) && pixelScale > 0 ? pixelScale : 1;
    const double rw = renderSize.width() > 1 ? size.width() / renderSize.width() : size.width();
    const double rh = renderSize.height() > 1 ? size.height() / renderSize.height() : size.height();
    const double needed = scale * std::max(rw, rh);
    if (!std::isfinite(needed) || needed <= 0 || needed >= 1)
        return presetTargetPixelSize(size, renderSize, pixelScale);
    // Quarter octaves: a picture at most 19% wider than the view, and a new size only once the
    // zoom has changed by as much.
    const double factor = std::min(1.0, std::exp2(std::ceil(std::log2(needed) * 4 - 1e-9) / 4));
    const BackgroundRenderCache::Key key =
        BackgroundRenderCache::makeKey(QString(), BackgroundRenderCache::fullSizeCap, renderSize * factor);
    return QSize(key.width, key.height);
}

bool paintPresetBackground(QPainter& painter, const BackgroundPreset& preset, QSizeF size, QSizeF renderSize,
                           double pixelScale) {
    const QSize target = presetTargetPixelSize(size, renderSize, pixelScale);
    BackgroundRenderCache& cache = BackgroundRenderCache::shared();
    // A large picture nobody holds yet is drawn a band at a time rather than rendered whole and
    // kept: an export of a large canvas would otherwise hold the background twice over beside its
    // own picture, and the cache would drop the picture again soon after.
    if (std::int64_t(target.width()) * target.height() >= bandedPixels &&
        cache.cachedImage(preset, BackgroundRenderCache::fullSizeCap, target).isNull() &&
        drawPresetPictureInBands(painter, preset, target, size)) {
        return true;
    }
    const QImage picture = cache.image(preset, BackgroundRenderCache::fullSizeCap, target);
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
