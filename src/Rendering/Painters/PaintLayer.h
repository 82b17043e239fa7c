#pragma once

#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QTransform>
#include <cstddef>
#include <functional>
#include <optional>

class QPainter;

// An offscreen layer never holds more pixels than this; a larger one is made at a lower density.
inline constexpr double largestLayerPixels = 32.0 * 1024 * 1024;

// A soft black shadow under a piece of content. `radius` is the blur radius in the painter's
// current units (the Gaussian's deviation is half of it); `offset` moves the shadow in the same
// units, so a turned element's shadow turns with it.
struct DropShadow {
    double opacity = 0;
    double radius = 0;
    QPointF offset;

    bool isVisible() const { return opacity > 0; }
};

// The shadow a layer casts: its alpha in black at `opacity`, blurred with standard deviation `sigma`
// (in the layer's pixels), as an alpha-only picture.
QImage shadowOf(const QImage& layer, double opacity, double sigma);

// From the painter's coordinates to the device's pixels. A widget's painter draws into its
// window's backing store with the widget's offset added, which the painter's own device transform
// holds; this one leaves it out, so that what it places lands where the painter, its transform
// reset, draws it.
QTransform pixelTransform(const QPainter& painter);

// What of the device the painter can still reach, in device pixels.
QRectF visibleDeviceRect(const QPainter& painter);

// Device pixels per unit of a transform (the square root of its area scale).
double transformPixelScale(const QTransform& transform);

// Paints `content` as one group: its shadow first, then the content itself, the two together at
// `opacity`. `bounds` holds everything the content draws, in the painter's current coordinates.
// The group is made in an offscreen layer aligned to the device's pixels, at the device's density,
// so that nothing is resampled; without shadow and at full opacity it is painted directly. A layer
// that would exceed `largestLayerPixels` (a huge shadow) is made at a lower density; at full
// opacity the content is then painted directly over the shadow and stays sharp.
//
// `contentKey`, when given, names what the content looks like apart from where it is painted (the
// same key for the same look): its layer and shadow are then made for the whole content, kept, and
// taken again wherever that content comes back at the same scale, turn and place within a pixel, so
// that many elements moved by a nudge are drawn again from their kept pictures. `outlineKey`, given
// with it, names the content's outline alone (what its shadow is cast from) when that does not
// depend on the rest of its look (an opaque picture): the shadow is then kept for every content of
// that outline, as for many different screenshots of one size. `contentStaysInBounds` promises
// that the content draws nothing outside `bounds` (a picture clipped to its box), not even the
// smooth edge of a glyph: only that part of its layer is then read and drawn, and the margins
// around it that the shadow needs are never brought into memory.
void paintGroup(QPainter& painter, const QRectF& bounds, double opacity, const DropShadow& shadow,
                const std::function<void(QPainter&)>& content,
                std::optional<std::size_t> contentKey = std::nullopt,
                std::optional<std::size_t> outlineKey = std::nullopt, bool contentStaysInBounds = false);

// While one lives on a thread, the groups painted there make a picture that is rendered once (an
// export): a large group then keeps nothing for a next render, and never holds its shadow beside its
// content's layer, the two largest things it makes. The pixels are those of any other render.
class OneShotRender {
public:
    OneShotRender();
    ~OneShotRender();
    OneShotRender(const OneShotRender&) = delete;
    OneShotRender& operator=(const OneShotRender&) = delete;
};
