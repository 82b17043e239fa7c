#include "Rendering/PaintLayer.h"

#include "Backgrounds/BoxBlur.h"

#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace {

// The device's pixels. Pictures count in pixels; widgets and windows in logical units.
QRect devicePixelRect(const QPainter& painter) {
    const QPaintDevice* device = painter.device();
    if (device->devType() == QInternal::Image || device->devType() == QInternal::Pixmap) {
        return QRect(0, 0, device->width(), device->height());
    }
    const double ratio = device->devicePixelRatio();
    return QRect(0, 0, int(std::ceil(device->width() * ratio)), int(std::ceil(device->height() * ratio)));
}

// What of the device the painter can still reach, in device pixels.
QRectF visibleDeviceRect(const QPainter& painter) {
    QRectF visible = devicePixelRect(painter);
    if (painter.hasClipping()) {
        visible &= painter.deviceTransform().mapRect(painter.clipBoundingRect());
    }
    return visible;
}

} // namespace

QImage shadowOf(const QImage& layer, double opacity, double sigma) {
    QImage shadow = layer;
    shadow.detach();
    QPainter tint(&shadow);
    tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
    tint.fillRect(shadow.rect(), QColor::fromRgbF(0, 0, 0, float(std::clamp(opacity, 0.0, 1.0))));
    tint.end();
    QImage blurred = BoxBlur::blurred(shadow, sigma);
    blurred.setDevicePixelRatio(layer.devicePixelRatio());
    return blurred;
}

double transformPixelScale(const QTransform& transform) {
    return std::sqrt(std::abs(transform.m11() * transform.m22() - transform.m12() * transform.m21()));
}

void paintGroup(QPainter& painter, const QRectF& bounds, double opacity, const DropShadow& shadow,
                const std::function<void(QPainter&)>& content) {
    opacity = std::isfinite(opacity) ? std::clamp(opacity, 0.0, 1.0) : 1.0;
    if (opacity <= 0) {
        return;
    }
    const bool hasShadow = shadow.isVisible() && std::isfinite(shadow.radius) &&
                           std::isfinite(shadow.offset.x()) && std::isfinite(shadow.offset.y());
    if (!hasShadow && opacity >= 1) {
        content(painter);
        return;
    }
    const QTransform device = painter.deviceTransform();
    const double sigma = hasShadow ? std::max(0.0, shadow.radius) / 2 * transformPixelScale(device) : 0;
    const double spread = std::ceil(3 * sigma) + 2;
    const QPointF shadowShift = hasShadow ? device.map(shadow.offset) - device.map(QPointF(0, 0)) : QPointF();

    // The layer holds the content where it can reach the visible area through the shadow too.
    QRectF area = device.mapRect(bounds).adjusted(-2, -2, 2, 2);
    QRectF reach = visibleDeviceRect(painter);
    if (hasShadow) {
        area |= area.translated(shadowShift).adjusted(-spread, -spread, spread, spread);
        reach = reach.united(reach.translated(-shadowShift)).adjusted(-spread, -spread, spread, spread);
    }
    const QRect layerRect = area.intersected(reach).toAlignedRect();
    if (layerRect.isEmpty()) {
        return;
    }

    double density =
        std::min(1.0, std::sqrt(largestLayerPixels / (double(layerRect.width()) * layerRect.height())));
    // Over the cap at full opacity, only the shadow needs the layer: the content goes on directly,
    // and a blur that wide loses nothing when made where it spans a few pixels.
    const bool shadowOnly = density < 1 && hasShadow && opacity >= 1;
    if (shadowOnly) {
        constexpr double shadowDeviationPixels = 16;
        density = std::min(density, shadowDeviationPixels / std::max(sigma, 1.0));
    }

    const QPaintDevice* target = painter.device();
    const double ratio = target->devicePixelRatio();
    QImage layer(QSize(std::max(1, int(std::ceil(layerRect.width() * density))),
                       std::max(1, int(std::ceil(layerRect.height() * density)))),
                 QImage::Format_ARGB32_Premultiplied);
    if (layer.isNull()) {
        // Out of memory for the group: the content alone is better than nothing.
        painter.save();
        painter.setOpacity(painter.opacity() * opacity);
        content(painter);
        painter.restore();
        return;
    }
    layer.fill(Qt::transparent);
    layer.setDevicePixelRatio(ratio);
    // Text sizes follow the target's resolution, so the layer takes it over.
    layer.setDotsPerMeterX(int(std::lround(target->logicalDpiX() / 0.0254)));
    layer.setDotsPerMeterY(int(std::lround(target->logicalDpiY() / 0.0254)));
    {
        QPainter layerPainter(&layer);
        layerPainter.setRenderHints(painter.renderHints());
        layerPainter.setFont(painter.font());
        layerPainter.setWorldTransform(
            painter.worldTransform() *
            QTransform::fromTranslate(-layerRect.x() / ratio, -layerRect.y() / ratio) *
            QTransform::fromScale(density, density));
        content(layerPainter);
    }

    painter.save();
    painter.resetTransform();
    painter.setOpacity(painter.opacity() * opacity);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF place(QPointF(layerRect.topLeft()) / ratio, QSizeF(layerRect.size()) / ratio);
    if (hasShadow) {
        const QImage cast = shadowOf(layer, shadow.opacity, sigma * density);
        if (!cast.isNull()) {
            painter.drawImage(place.translated(shadowShift / ratio), cast);
        }
    }
    if (!shadowOnly) {
        painter.drawImage(place, layer);
    }
    painter.restore();
    if (shadowOnly) {
        content(painter);
    }
}
