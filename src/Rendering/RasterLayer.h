#pragma once

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QRectF>
#include <QTransform>
#include <optional>

// A soft shadow as the drawing of a piece gives it: colour (its alpha is the shadow's opacity),
// blur radius and offset in points.
struct SoftShadow {
    QColor color;
    double radius = 0;
    QPointF offset;
    // How far beyond the piece the shadow can reach, in points.
    double reach() const;
};

// A transparent picture that part of a drawing is painted into, at the target's pixel density, and
// then composited back as one piece: for group opacity, soft shadows and glass. When the target's
// transform only scales and moves, the layer's pixels are the target's device pixels (so nothing
// is resampled on the way back); otherwise the layer is made in local coordinates at the target's
// pixel scale and drawn back transformed.
class RasterLayer {
public:
    // The layer covers `localBounds` (the target's current coordinates), cut to the target device
    // grown by `deviceMargin` pixels where the transform allows.
    RasterLayer(const QPainter& target, const QRectF& localBounds, int deviceMargin = 0);

    bool isNull() const { return m_image.isNull(); }
    // Premultiplied ARGB32, transparent at first.
    QImage& image() { return m_image; }
    const QImage& image() const { return m_image; }
    // From the target's local coordinates to the layer's pixels.
    const QTransform& localToLayer() const { return m_localToLayer; }
    // Layer pixels per local point.
    double pixelScale() const { return m_pixelScale; }
    // An empty picture of the layer's size and kind.
    QImage blankImage() const;

    // A painter on `picture` (the layer or one of its size) whose coordinates are the target's
    // local coordinates, antialiased.
    void beginPainting(QPainter& painter, QImage& picture) const;
    void beginPainting(QPainter& painter) { beginPainting(painter, m_image); }

    // Adds the shadow that `caster` (a picture of the layer's size) casts to the layer.
    void addShadow(const QImage& caster, const SoftShadow& shadow);
    // Adds a picture of the layer's size to the layer, over what it holds.
    void add(const QImage& content);

    // Draws a picture of the layer's size onto the target (with the target's opacity), moved by
    // `localOffset` points.
    void composite(QPainter& target, const QImage& picture, const QPointF& localOffset = {}) const;
    void composite(QPainter& target) const { composite(target, m_image); }

private:
    QImage m_image;
    QTransform m_localToLayer;
    QPointF m_deviceOrigin; // axis-aligned layers: the layer's top-left in device pixels
    QRectF m_localBounds;   // transformed layers: the local rectangle the layer covers
    bool m_axisAligned = false;
    double m_pixelScale = 1;
};

// Device pixels per local point of the painter's current transform and device.
double painterDeviceScale(const QPainter& painter);

// The shadow a layer casts: its alpha in `color` (the colour's alpha scales it), blurred with
// standard deviation `sigmaPixels`.
QImage layerShadow(const QImage& layer, const QColor& color, double sigmaPixels);

// Standard deviation of the Gaussian of a blur or soft shadow given by its radius: half the radius.
inline double blurSigma(double radius) {
    return radius / 2;
}
