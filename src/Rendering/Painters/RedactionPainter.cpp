#include "Rendering/Painters/RedactionPainter.h"

#include "Backgrounds/BoxBlur.h"
#include "Document/Element/FrameGeometry.h"
#include "Rendering/Caches/GlassBackdropCache.h"
#include "Rendering/Caches/RedactionRenderCache.h"
#include "Rendering/Geometry/ContinuousCorners.h"
#include "Rendering/Geometry/MagnifierGeometry.h"
#include "Rendering/Painters/BlockAverage.h"
#include "Rendering/Painters/CanvasPainter.h"
#include "Rendering/Painters/CroppedPicture.h"

#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace {

// The largest working picture a redaction renders; above it the density is lowered (a blur or an
// average loses nothing visible by it).
constexpr double workingPixelBudget = 16.0 * 1024 * 1024;

// Blur radii are in points; the Gaussian's standard deviation is half the radius, as for shadows.
double blurDeviation(double radius) {
    return radius / 2;
}

// Smallest block of a pixelation in points.
double blockSize(const CanvasElement& item) {
    return std::max(2.0, std::isfinite(item.blurRadius) ? item.blurRadius : 2.0);
}

QTransform placement(const CanvasElement& element) {
    return localToCanvasTransform(element.position, element.size, element.rotation);
}

// The element's rounded shape in canvas points.
QPainterPath canvasShape(const CanvasElement& item) {
    const double w = item.size.width();
    const double h = item.size.height();
    return placement(item).map(
        continuousRoundedRect(QRectF(0, 0, w, h), limitedCornerRadius(item.cornerRadius, w, h)));
}

// The painter's target. A transparent canvas shows clear in a picture with an alpha channel (an
// export) and as a checkerboard on an opaque target (the editor's screen).
RedactionTarget targetOf(const QPainter& painter) {
    RedactionTarget target;
    target.pixelScale = painterPixelScale(painter);
    const QPaintDevice* device = painter.device();
    target.clearTransparentBackground = device != nullptr && device->devType() == QInternal::Image &&
                                        static_cast<const QImage*>(device)->hasAlphaChannel();
    if (device != nullptr) {
        target.dotsPerMeterX = int(std::lround(device->logicalDpiX() / 0.0254));
        target.dotsPerMeterY = int(std::lround(device->logicalDpiY() / 0.0254));
    }
    return target;
}

// The density a working picture of `area` square points is made at: the target's, unless that
// would exceed the budget.
double workingScale(double pixelScale, double area) {
    if (area <= 0)
        return pixelScale;
    return std::min(pixelScale, std::sqrt(workingPixelBudget / area));
}

// The canvas beneath a redaction over `region` (canvas points): the background and the listed
// elements, drawn as the canvas draws them, at `scale` pixels per point.
QImage renderBeneath(const QList<CanvasElement>& elements, const QList<int>& sources,
                     const CanvasSettings& settings, const QRectF& region, double scale,
                     const RedactionTarget& target) {
    const QSize pixels(int(std::ceil(region.width() * scale - 1e-6)),
                       int(std::ceil(region.height() * scale - 1e-6)));
    if (pixels.isEmpty())
        return {};
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // A painter takes a pixel ratio below 1 for 1, which would draw the canvas larger and away from
    // the region's corner: a picture coarser than one pixel a point (the editor below zoom 1, a
    // redaction too large for the full density) is drawn at ratio 1 with the painter scaled down.
    const double ratio = std::max(1.0, scale);
    image.setDevicePixelRatio(ratio);
    // Text sizes follow the target's resolution.
    image.setDotsPerMeterX(target.dotsPerMeterX);
    image.setDotsPerMeterY(target.dotsPerMeterY);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    painter.scale(scale / ratio, scale / ratio);
    painter.translate(-region.topLeft());
    const QImage sourceImage = backgroundSourceImage(elements);
    paintCanvasBeneath(painter, elements, sources, settings, sourceImage, target.clearTransparentBackground,
                       [&](int index) {
                           return GlassBackdropCache::shared().backdrop(elements[index], elements, index,
                                                                        settings, sourceImage, scale);
                       });
    painter.end();
    image.setDevicePixelRatio(1);
    return image;
}

// The reach of a blur: earlier elements whose bounds come this close can show in it.
double blurRadiusOf(const CanvasElement& item) {
    return std::max(std::isfinite(item.blurRadius) ? item.blurRadius : 0.0, 0.5);
}

// Blur mode: the canvas beneath, blurred. The working picture stops at the canvas edge, where the
// blur repeats the edge pixels, so the blurred copy is as opaque as the canvas right up to its edge.
RedactionPicture blurredBeneath(const CanvasElement& item, const QList<CanvasElement>& elements,
                                const QList<int>& sources, const CanvasSettings& settings,
                                const RedactionTarget& target) {
    const double deviation = blurDeviation(blurRadiusOf(item));
    const double margin = 3 * deviation + 1;
    const QRectF region = item.bounds()
                              .adjusted(-margin, -margin, margin, margin)
                              .intersected(QRectF(QPointF(0, 0), settings.size));
    if (region.isEmpty())
        return {};
    const double scale = workingScale(target.pixelScale, region.width() * region.height());
    const QImage beneath = renderBeneath(elements, sources, settings, region, scale, target);
    return {BoxBlur::blurred(beneath, deviation * scale), region, QTransform(), false};
}

// Pixelate mode from the canvas beneath: blocks on a grid that starts at the canvas origin, each the
// average of what the canvas shows in it (only its part inside the canvas counts).
RedactionPicture pixelatedBeneath(const CanvasElement& item, const QList<CanvasElement>& elements,
                                  const QList<int>& sources, const CanvasSettings& settings,
                                  const RedactionTarget& target) {
    const double block = blockSize(item);
    const QRectF bounds = item.bounds();
    const QRectF grid(
        QPointF(std::floor(bounds.left() / block) * block, std::floor(bounds.top() / block) * block),
        QPointF(std::ceil(bounds.right() / block) * block, std::ceil(bounds.bottom() / block) * block));
    if (grid.isEmpty())
        return {};
    const double cells = (grid.width() / block) * (grid.height() / block);
    int samples = std::max(1, int(std::ceil(block * target.pixelScale - 1e-6)));
    samples = std::max(1, std::min(samples, int(std::sqrt(workingPixelBudget / std::max(1.0, cells)))));
    const double scale = samples / block;
    const QImage beneath = renderBeneath(elements, sources, settings, grid, scale, target);
    const QRectF canvas((QPointF(0, 0) - grid.topLeft()) * scale, settings.size * scale);
    const QRect valid(QPoint(int(std::floor(canvas.left())), int(std::floor(canvas.top()))),
                      QPoint(int(std::ceil(canvas.right())) - 1, int(std::ceil(canvas.bottom())) - 1));
    return {averageBlocks(beneath, samples, valid), grid, QTransform(), true};
}

// A point of the canvas in the unit space of an element's unrotated box.
QPointF unitPointIn(const CanvasElement& host, QPointF canvas) {
    return host.unitPoint(host.localPoint(canvas));
}

// The image element a pixelate redaction is anchored to, when the redaction lies wholly on its
// picture (not on a frame's chrome).
const CanvasElement* pictureHost(const CanvasElement& item, const QList<CanvasElement>& elements) {
    const CanvasElement* found = findElement(elements, item.anchoredTo);
    if (found == nullptr || !found->isKind(CanvasElementKind::Type::image) || found->isHidden)
        return nullptr;
    const QRectF content = framedContentRect(found->framePreset, found->size);
    const QRectF unitContent(content.left() / found->size.width(), content.top() / found->size.height(),
                             content.width() / found->size.width(), content.height() / found->size.height());
    constexpr double slack = 1e-9;
    for (QPointF corner : item.corners()) {
        const QPointF unit = unitPointIn(*found, corner);
        if (unit.x() < unitContent.left() - slack || unit.x() > unitContent.right() + slack ||
            unit.y() < unitContent.top() - slack || unit.y() > unitContent.bottom() + slack)
            return nullptr;
    }
    return found;
}

// Pixelate mode from the host's picture: blocks on a grid that starts at the redaction's corner in
// the host's own coordinates, each the average of the host's picture as the host shows it.
RedactionPicture pixelatedFromHost(const CanvasElement& item, const CanvasElement& host, double pixelScale) {
    const QImage picture = croppedImage(host);
    if (picture.isNull() || host.size.width() <= 0 || host.size.height() <= 0)
        return {};
    double left = 1, top = 1, right = 0, bottom = 0;
    for (QPointF corner : item.corners()) {
        const QPointF unit = unitPointIn(host, corner);
        left = std::min(left, unit.x());
        right = std::max(right, unit.x());
        top = std::min(top, unit.y());
        bottom = std::max(bottom, unit.y());
    }
    const QRectF area = QRectF(QPointF(left * host.size.width(), top * host.size.height()),
                               QPointF(right * host.size.width(), bottom * host.size.height()))
                            .intersected(QRectF(QPointF(0, 0), host.size));
    if (area.width() <= 0 || area.height() <= 0)
        return {};
    const double block = blockSize(item);
    const int columns = int(std::ceil(area.width() / block - 1e-9));
    const int rows = int(std::ceil(area.height() / block - 1e-9));
    const QRectF laidOut =
        hostPictureRect(picturePointSize(picture), framedContentRect(host.framePreset, host.size));
    const double pictureDensity = picture.width() / std::max(1e-9, laidOut.width());
    const double cell = std::max(area.width() / columns, area.height() / rows);
    int samples = std::max(1, int(std::ceil(cell * std::max(pictureDensity, pixelScale) - 1e-6)));
    samples = std::max(1, std::min(samples, int(std::sqrt(workingPixelBudget / (double(columns) * rows)))));

    QImage sampled(columns * samples, rows * samples, QImage::Format_ARGB32_Premultiplied);
    sampled.fill(Qt::transparent);
    {
        QPainter painter(&sampled);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.scale(columns * samples / area.width(), rows * samples / area.height());
        painter.translate(-area.topLeft());
        painter.drawImage(laidOut, picture);
    }
    return {averageBlocks(sampled, samples, sampled.rect()), area, placement(host), true};
}

// What a redaction's picture is made from: the earlier elements that can show in it and, for a
// pixelation lying on its host's picture, that host.
struct Beneath {
    QList<int> sources;
    const CanvasElement* host = nullptr;
};

Beneath whatLiesBeneath(const CanvasElement& item, const QList<CanvasElement>& elements, int index) {
    Beneath beneath;
    QRectF reach = item.bounds();
    if (item.redaction == RedactionMode::blur) {
        const double grow = 2 * blurRadiusOf(item);
        reach.adjust(-grow, -grow, grow, grow);
    } else {
        beneath.host = pictureHost(item, elements);
    }
    for (int i = 0; i < index; ++i) {
        const CanvasElement& element = elements[i];
        if (!element.isHidden && element.bounds().intersects(reach))
            beneath.sources.append(i);
    }
    return beneath;
}

RedactionPicture makePicture(const CanvasElement& item, const QList<CanvasElement>& elements,
                             const Beneath& beneath, const CanvasSettings& settings,
                             const RedactionTarget& target) {
    if (item.redaction == RedactionMode::blur)
        return blurredBeneath(item, elements, beneath.sources, settings, target);
    if (beneath.host != nullptr) {
        RedactionPicture fromHost = pixelatedFromHost(item, *beneath.host, target.pixelScale);
        if (!fromHost.image.isNull())
            return fromHost;
    }
    return pixelatedBeneath(item, elements, beneath.sources, settings, target);
}

RedactionPicture cachedPicture(const CanvasElement& item, const QList<CanvasElement>& elements, int index,
                               const CanvasSettings& settings, const RedactionTarget& target) {
    const Beneath beneath = whatLiesBeneath(item, elements, index);
    RedactionPictureInputs inputs;
    inputs.item = item;
    if (beneath.host != nullptr)
        inputs.sources.append(*beneath.host);
    // Glass and redactions show what lies beneath them in turn, and a magnifier a picture from
    // elsewhere, so then every earlier element counts.
    const bool showsOthers = std::any_of(beneath.sources.cbegin(), beneath.sources.cend(), [&](int i) {
        const CanvasElement& source = elements[i];
        return source.material == SurfaceMaterial::liquidGlass ||
               source.isKind(CanvasElementKind::Type::blur) ||
               source.isKind(CanvasElementKind::Type::magnifier);
    });
    if (showsOthers) {
        inputs.sources += elements.mid(0, index);
    } else {
        for (int i : beneath.sources)
            inputs.sources.append(elements[i]);
    }
    inputs.settings = settings;
    inputs.backgroundSourceKey = backgroundSourceImage(elements).cacheKey();
    inputs.target = target;

    RedactionRenderCache& cache = RedactionRenderCache::shared();
    if (std::optional<RedactionPicture> known = cache.find(inputs))
        return *known;
    const RedactionPicture picture = makePicture(item, elements, beneath, settings, target);
    cache.insert(inputs, picture);
    return picture;
}

bool drawable(const CanvasElement& item) {
    return item.hasFiniteFrame() && item.size.width() > 0 && item.size.height() > 0;
}

} // namespace

void paintRedaction(QPainter& painter, const CanvasElement& item, const QList<CanvasElement>& elements,
                    int index, const CanvasSettings& settings, double zoom) {
    // The list is the document's own; a caller whose lists disagree gets nothing drawn rather than a
    // read past the end.
    if (index < 0 || index >= elements.size() || item.isHidden || !drawable(item))
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (zoom > 0 && std::isfinite(zoom))
        painter.scale(zoom, zoom);
    const QPainterPath shape = canvasShape(item);
    if (item.isSolidRedaction()) {
        QColor fill = item.color;
        fill.setAlphaF(1);
        painter.fillPath(shape, fill);
        painter.restore();
        return;
    }
    // An opacity that is not a number hides fully rather than not at all.
    painter.setOpacity(painter.opacity() *
                       (std::isfinite(item.opacity) ? std::clamp(item.opacity, 0.0, 1.0) : 1.0));

    const RedactionTarget target = targetOf(painter);
    const RedactionPicture picture = cachedPicture(item, elements, index, settings, target);
    if (picture.image.isNull()) {
        // Nothing could be made of what lies beneath: a pixelation hides it in black, a blur over
        // nothing (outside the canvas) shows nothing.
        if (item.redaction == RedactionMode::pixelate)
            painter.fillPath(shape, Qt::black);
        painter.restore();
        return;
    }
    painter.setClipPath(shape, Qt::IntersectClip);
    // Where the canvas keeps its transparency, what lies beneath is replaced, not covered: a copy
    // that is itself partly transparent must not let the sharp original show through.
    if (target.clearTransparentBackground)
        painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, !picture.blocks);
    painter.setTransform(picture.placement, true);
    painter.drawImage(picture.rect, picture.image);
    painter.restore();
}
