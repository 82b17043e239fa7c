/*
 * Gives part of a drawing its own transparent picture and draws it back onto the target in one
 * piece. The constructor chooses between the device's own pixels and a grid in local coordinates,
 * and m_axisAligned records which of the two composite must place. Shadows and content are blended
 * into m_image in call order, later ones on top. A layer that is empty, out of sight or not
 * allocated keeps a null image, and adding to it or compositing it does nothing.
 */
#include "Rendering/Painters/RasterLayer.h"

#include <QPaintDevice>
#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// The device's size in device pixels, when it is known.
std::optional<QSizeF> devicePixelSize(const QPaintDevice* device) {
    if (device == nullptr) {
        return std::nullopt;
    }
    const int type = device->devType();
    if (type == QInternal::Image || type == QInternal::Pixmap) {
        return QSizeF(device->width(), device->height());
    }
    if (type == QInternal::Widget) {
        return QSizeF(device->width(), device->height()) * device->devicePixelRatioF();
    }
    return std::nullopt;
}

// Device pixels per local point of the painter's current transform and device.
double deviceScale(const QPainter& painter) {
    const double scale = transformPixelScale(painter.deviceTransform());
    // A transform that flattens everything gives zero; falling back to 1 keeps later divisions by
    // the scale finite.
    return std::isfinite(scale) && scale > 0 ? scale : 1;
}

} // namespace

RasterLayer::RasterLayer(const QPainter& target, const QRectF& localBounds, int deviceMargin) {
    const QTransform toDevice = target.deviceTransform();
    const QRectF bounds = localBounds.normalized();
    if (bounds.isEmpty() || !std::isfinite(bounds.width()) || !std::isfinite(bounds.height())) {
        return;
    }
    // A turned or mirrored transform fails this test and takes the local grid below.
    m_axisAligned = toDevice.type() <= QTransform::TxScale && toDevice.m11() > 0 && toDevice.m22() > 0;
    if (m_axisAligned) {
        QRectF device = toDevice.mapRect(bounds);
        if (const std::optional<QSizeF> size = devicePixelSize(target.device())) {
            device &= QRectF(QPointF(-deviceMargin, -deviceMargin),
                             *size + QSizeF(2.0 * deviceMargin, 2.0 * deviceMargin));
        }
        // Rounds outward to whole pixels. QRect's second corner is inclusive, hence the minus one:
        // 10.2 to 20.5 covers pixels 10 to 20.
        const QRect pixels(QPoint(int(std::floor(device.left())), int(std::floor(device.top()))),
                           QPoint(int(std::ceil(device.right())) - 1, int(std::ceil(device.bottom())) - 1));
        if (device.isEmpty() || pixels.isEmpty()) {
            return; // nothing of it can be seen
        }
        if (double(pixels.width()) * pixels.height() > largestLayerPixels) {
            m_axisAligned = false; // too large on the device: make it in local coordinates instead
        } else {
            m_deviceOrigin = pixels.topLeft();
            m_localToLayer = toDevice * QTransform::fromTranslate(-pixels.left(), -pixels.top());
            m_pixelScale = deviceScale(target);
            m_image = QImage(pixels.size(), QImage::Format_ARGB32_Premultiplied);
        }
    }
    // Not an else: the size check above can clear the flag.
    if (!m_axisAligned) {
        double scale = deviceScale(target);
        const double area = bounds.width() * bounds.height();
        if (area * scale * scale > largestLayerPixels) {
            // For example, 16384 by 8192 points at scale 1 is four times the cap, so the scale
            // becomes 0.5.
            scale = std::sqrt(largestLayerPixels / area);
        }
        const QSize pixels(std::max(1, int(std::ceil(bounds.width() * scale))),
                           std::max(1, int(std::ceil(bounds.height() * scale))));
        m_localBounds = bounds;
        m_pixelScale = scale;
        m_localToLayer = QTransform::fromScale(scale, scale);
        // Points are moved first and scaled after: with left 10 and scale 2, x 13 lands at 6.
        m_localToLayer.translate(-bounds.left(), -bounds.top());
        m_image = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
    }
    if (!m_image.isNull()) {
        // A new QImage's pixels are uninitialised.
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

void RasterLayer::composite(QPainter& target) const {
    if (m_image.isNull()) {
        return;
    }
    target.save();
    if (m_axisAligned) {
        const double ratio = target.device() != nullptr ? target.device()->devicePixelRatioF() : 1;
        // Cancels the device's ratio, so that one layer pixel covers one device pixel.
        target.setWorldTransform(QTransform::fromScale(1 / ratio, 1 / ratio));
        target.drawImage(m_deviceOrigin, m_image);
    } else {
        target.setRenderHint(QPainter::SmoothPixmapTransform);
        // The size comes from the picture, which was rounded up: 10.3 points at scale 2 made 21
        // pixels, drawn back over 10.5 points so that nothing is squeezed.
        target.drawImage(
            QRectF(m_localBounds.topLeft(), QSizeF(m_image.width(), m_image.height()) / m_pixelScale),
            m_image);
    }
    target.restore();
}

void RasterLayer::addShadow(const QImage& caster, const DropShadow& shadow) {
    if (m_image.isNull() || caster.isNull() || !shadow.isVisible()) {
        return;
    }
    // Subtracting the mapped origin leaves out the layer's translation: at scale 2 an offset of
    // (3, 4) becomes (6, 8).
    const QPointF drop = m_localToLayer.map(shadow.offset) - m_localToLayer.map(QPointF());
    QPainter painter(&m_image);
    painter.drawImage(drop, shadowOf(caster, shadow.opacity, shadow.radius / 2 * m_pixelScale));
}

void RasterLayer::add(const QImage& content) {
    if (m_image.isNull() || content.isNull()) {
        return;
    }
    QPainter painter(&m_image);
    painter.drawImage(0, 0, content);
}
