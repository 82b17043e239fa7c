/*
 * Gives part of a drawing its own pixel grid, chosen once in the constructor from the target's
 * transform, and later draws the result back. The choice stays in m_axisAligned: the constructor
 * fills either m_deviceOrigin or m_localBounds, and composite reads the matching one, so the
 * target needs the same transform at both moments. In between, beginPainting draws in local
 * coordinates, while addShadow and add stack whole pictures over what the layer holds. A
 * constructor that returns early or gets no memory leaves a null picture, which those two and
 * composite skip.
 */
#include "Rendering/RasterLayer.h"

#include "Backgrounds/BoxBlur.h"

#include <QPaintDevice>
#include <algorithm>
#include <cmath>

namespace {

// A layer never holds more pixels than this; a transformed one gets a lower density instead.
constexpr double largestLayerPixels = 32.0 * 1024 * 1024;

// The device's size in device pixels, when it is known.
std::optional<QSizeF> devicePixelSize(const QPaintDevice* device) {
    if (device == nullptr) {
        return std::nullopt;
    }
    const int type = device->devType();
    if (type == QInternal::Image || type == QInternal::Pixmap) {
        return QSizeF(device->width(), device->height());
    }
    // A widget measures itself in logical units, so 400 wide at ratio 2 is 800 device pixels;
    // images and pixmaps already count pixels.
    if (type == QInternal::Widget) {
        return QSizeF(device->width(), device->height()) * device->devicePixelRatioF();
    }
    return std::nullopt;
}

} // namespace

double painterDeviceScale(const QPainter& painter) {
    // The determinant is the factor for areas, so its root is a mean scale: 2 across and 8 down
    // give 16, hence 4. A collapsed transform falls back to 1, since composite divides by the
    // scale.
    const double scale = std::sqrt(std::abs(painter.deviceTransform().determinant()));
    return std::isfinite(scale) && scale > 0 ? scale : 1;
}

RasterLayer::RasterLayer(const QPainter& target, const QRectF& localBounds, int deviceMargin) {
    const QTransform toDevice = target.deviceTransform();
    const QRectF bounds = localBounds.normalized();
    if (bounds.isEmpty() || !std::isfinite(bounds.width()) || !std::isfinite(bounds.height())) {
        return;
    }
    // Mirrored and turned targets fail this test, quarter turns included, because composite's
    // direct path can only move pixels.
    m_axisAligned = toDevice.type() <= QTransform::TxScale && toDevice.m11() > 0 && toDevice.m22() > 0;
    if (m_axisAligned) {
        QRectF device = toDevice.mapRect(bounds);
        if (const std::optional<QSizeF> size = devicePixelSize(target.device())) {
            // The rim keeps content just off the device whose shadow still falls on it.
            device &= QRectF(QPointF(-deviceMargin, -deviceMargin),
                             *size + QSizeF(2.0 * deviceMargin, 2.0 * deviceMargin));
        }
        // QRect corners are inclusive, hence the - 1: a span from 2.3 to 5.1 becomes pixels 2 to
        // 5, four in all.
        const QRect pixels(QPoint(int(std::floor(device.left())), int(std::floor(device.top()))),
                           QPoint(int(std::ceil(device.right())) - 1, int(std::ceil(device.bottom())) - 1));
        // A rectangle wholly off the device also turns to the local path. The product is taken in
        // double so that it cannot overflow an int.
        if (device.isEmpty() || pixels.isEmpty() ||
            double(pixels.width()) * pixels.height() > largestLayerPixels) {
            m_axisAligned = false; // too large on the device: make it in local coordinates instead
        } else {
            m_deviceOrigin = pixels.topLeft();
            m_localToLayer = toDevice * QTransform::fromTranslate(-pixels.left(), -pixels.top());
            m_pixelScale = painterDeviceScale(target);
            m_image = QImage(pixels.size(), QImage::Format_ARGB32_Premultiplied);
        }
    }
    if (!m_axisAligned) {
        double scale = painterDeviceScale(target);
        const double area = bounds.width() * bounds.height();
        // 8192 by 8192 points at scale 1 is twice the limit, so the scale drops to about 0.71.
        if (area * scale * scale > largestLayerPixels) {
            scale = std::sqrt(largestLayerPixels / area);
        }
        const QSize pixels(std::max(1, int(std::ceil(bounds.width() * scale))),
                           std::max(1, int(std::ceil(bounds.height() * scale))));
        m_localBounds = bounds;
        m_pixelScale = scale;
        m_localToLayer = QTransform::fromScale(scale, scale);
        // QTransform::translate acts before the scaling already set, so the bounds' top-left lands
        // on pixel 0, 0.
        m_localToLayer.translate(-bounds.left(), -bounds.top());
        m_image = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
    }
    // A new QImage holds uninitialised memory, so it must be cleared before anything is blended
    // into it.
    if (!m_image.isNull()) {
        m_image.fill(Qt::transparent);
    }
}

QImage RasterLayer::blankImage() const {
    QImage blank(m_image.size(), QImage::Format_ARGB32_Premultiplied);
    blank.fill(Qt::transparent);
    return blank;
}

void RasterLayer::beginPainting(QPainter& painter, QImage& picture) const {
    painter.begin(&picture);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform |
                           QPainter::TextAntialiasing);
    painter.setTransform(m_localToLayer);
}

void RasterLayer::composite(QPainter& target, const QImage& picture, const QPointF& localOffset) const {
    if (picture.isNull()) {
        return;
    }
    target.save();
    if (m_axisAligned) {
        const QTransform toDevice = target.deviceTransform();
        // Subtracting the mapped origin removes the translation and leaves the scaled offset: 3
        // points at scale 2 move 6 pixels.
        const QPointF deviceOffset = toDevice.map(localOffset) - toDevice.map(QPointF());
        const double ratio = target.device() != nullptr ? target.device()->devicePixelRatioF() : 1;
        // Qt multiplies the device's pixel ratio in by itself; undoing it makes one unit one
        // device pixel.
        target.setWorldTransform(QTransform::fromScale(1 / ratio, 1 / ratio));
        target.drawImage(m_deviceOrigin + deviceOffset, picture);
    } else {
        target.setRenderHint(QPainter::SmoothPixmapTransform);
        // The size comes from the picture, not the bounds, because pixel counts were rounded up:
        // 10.3 points at scale 2 make 21 pixels, drawn 10.5 points wide.
        target.drawImage(QRectF(m_localBounds.topLeft() + localOffset,
                                QSizeF(picture.width(), picture.height()) / m_pixelScale),
                         picture);
    }
    target.restore();
}

double SoftShadow::reach() const {
    return 3 * blurSigma(radius) + std::max(std::abs(offset.x()), std::abs(offset.y()));
}

void RasterLayer::addShadow(const QImage& caster, const SoftShadow& shadow) {
    if (m_image.isNull() || caster.isNull()) {
        return;
    }
    // Drawn over the present content, so the shadow must go in before the picture that casts it.
    const QPointF drop = m_localToLayer.map(shadow.offset) - m_localToLayer.map(QPointF());
    QPainter painter(&m_image);
    painter.drawImage(drop, layerShadow(caster, shadow.color, blurSigma(shadow.radius) * m_pixelScale));
}

void RasterLayer::add(const QImage& content) {
    if (m_image.isNull() || content.isNull()) {
        return;
    }
    QPainter painter(&m_image);
    painter.drawImage(0, 0, content);
}

QImage layerShadow(const QImage& layer, const QColor& color, double sigmaPixels) {
    if (layer.isNull()) {
        return {};
    }
    QImage shadow = layer.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&shadow);
    // SourceIn keeps the layer's coverage but takes the new colour: a half-covered pixel with a
    // colour of alpha 0.35 ends at 0.175. Painting detaches the copy, so `layer` stays as it was.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(shadow.rect(), color);
    painter.end();
    return BoxBlur::blurred(shadow, sigmaPixels);
}
