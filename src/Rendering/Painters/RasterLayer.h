#pragma once

#include "Rendering/Painters/PaintLayer.h"

#include <QImage>
#include <QPainter>
#include <QRectF>
#include <QTransform>

// A transparent picture that part of a drawing is painted into, at the target's pixel density, so
// that its pixels can be worked on (liquid glass) before it is composited back as one piece. When
// the target's transform only scales and moves, the layer's pixels are the target's device pixels
// (nothing is resampled on the way back); otherwise the layer is made in local coordinates at the
// target's pixel scale and drawn back transformed.
class RasterLayer {
public:
    // The layer covers `localBounds` (the target's current coordinates), cut to the target device
    // grown by `deviceMargin` pixels where the transform allows.
    RasterLayer(const QPainter& target, const QRectF& localBounds, int deviceMargin = 0);

    bool isNull() const { return m_image.isNull(); }
    // Premultiplied ARGB32, transparent at first.
    const QImage& image() const { return m_image; }
    // From the target's local coordinates to the layer's pixels.
    const QTransform& localToLayer() const { return m_localToLayer; }
    // Layer pixels per local point.
    double pixelScale() const { return m_pixelScale; }
    // An empty picture of the layer's size and kind.
    QImage blankImage() const;

    // A painter on `picture` (one of the layer's size) whose coordinates are the target's local
    // coordinates, antialiased.
    void beginPainting(QPainter& painter, QImage& picture) const;

    // Adds to the layer the shadow `caster` (a picture of the layer's size) casts; its radius and
    // offset are in local points.
    void addShadow(const QImage& caster, const DropShadow& shadow);
    // Adds a picture of the layer's size to the layer, over what it holds.
    void add(const QImage& content);

    // Draws the layer onto the target (with the target's opacity).
    void composite(QPainter& target) const;

private:
    QImage m_image;
    QTransform m_localToLayer;
    QPointF m_deviceOrigin; // axis-aligned layers: the layer's top-left in device pixels
    QRectF m_localBounds;   // transformed layers: the local rectangle the layer covers
    bool m_axisAligned = false;
    double m_pixelScale = 1;
};
