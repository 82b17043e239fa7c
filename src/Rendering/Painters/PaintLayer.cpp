#include "Rendering/Painters/PaintLayer.h"

#include "Backgrounds/BoxBlur.h"
#include "Chromafold/HugePages.h"
#include "Chromafold/ParallelRows.h"
#include "Chromafold/RowTasks.h"
#include "Rendering/Caches/ShadowCache.h"
#include "Rendering/Geometry/ExactGeometry.h"
#include "Rendering/Painters/TransparentFill.h"

#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>
#include <vector>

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

// std::lround of a shadow level, which is never below zero, without a library call for every
// pixel, so that the rows vectorise.
int roundedLevel(float level) {
    const int whole = int(level);
    return level - float(whole) >= 0.5f ? whole + 1 : whole;
}

QImage transparentLayer(QSize size, const QPainter& painter) {
    QImage layer = newTransparentImage(size);
    if (layer.isNull()) {
        return layer;
    }
    const QPaintDevice* target = painter.device();
    layer.setDevicePixelRatio(target->devicePixelRatio());
    // Text sizes follow the target's resolution, so the layer takes it over.
    layer.setDotsPerMeterX(int(std::lround(target->logicalDpiX() / 0.0254)));
    layer.setDotsPerMeterY(int(std::lround(target->logicalDpiY() / 0.0254)));
    return layer;
}

} // namespace

QTransform pixelTransform(const QPainter& painter) {
    const double ratio = painter.device()->devicePixelRatio();
    return painter.worldTransform() * QTransform::fromScale(ratio, ratio);
}

QRectF visibleDeviceRect(const QPainter& painter) {
    QRectF visible = devicePixelRect(painter);
    if (painter.hasClipping()) {
        visible &= pixelTransform(painter).mapRect(painter.clipBoundingRect());
    }
    return visible;
}

QImage shadowOf(const QImage& layer, double opacity, double sigma) {
    if (layer.isNull()) {
        return {};
    }
    const QImage source =
        layer.format() == QImage::Format_ARGB32_Premultiplied || layer.format() == QImage::Format_ARGB32
            ? layer
            : layer.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // Only the alpha casts the shadow, and blurred it changes slowly: it is blurred on a grid
    // `step` pixels coarser and spread back smoothly, at a fraction of the cost of the full picture.
    const bool blurs = std::isfinite(sigma) && sigma >= 0.5;
    const int step = blurs ? std::clamp(int(sigma / 3), 1, 8) : 1;
    const int width = source.width();
    const int height = source.height();
    const int coarseWidth = (width + step - 1) / step;
    const int coarseHeight = (height + step - 1) / step;
    std::vector<float> mask(std::size_t(coarseWidth) * std::size_t(coarseHeight));
    const auto averageRows = [&](const tbb::blocked_range<int>& rows) {
        for (int cy = rows.begin(); cy < rows.end(); ++cy) {
            const int lastY = std::min(height, (cy + 1) * step);
            for (int cx = 0; cx < coarseWidth; ++cx) {
                const int lastX = std::min(width, (cx + 1) * step);
                int sum = 0;
                for (int y = cy * step; y < lastY; ++y) {
                    const auto* line = reinterpret_cast<const QRgb*>(source.constScanLine(y));
                    for (int x = cx * step; x < lastX; ++x) {
                        sum += qAlpha(line[x]);
                    }
                }
                mask[std::size_t(cy) * std::size_t(coarseWidth) + std::size_t(cx)] =
                    float(sum) / float((lastY - cy * step) * (lastX - cx * step));
            }
        }
    };
    forRowTasks(tbb::blocked_range<int>(0, coarseHeight, rowsPerTask(width * step)), averageRows);
    if (blurs) {
        // On a coarser grid the block average and the smooth spreading back blur too, by about a
        // quarter step squared.
        const double spreadByAverage = step > 1 ? double(step) * step / 4 : 0;
        BoxBlur::blurPlane(mask, coarseWidth, coarseHeight,
                           std::sqrt(std::max(0.0, sigma * sigma - spreadByAverage)) / step);
    }
    // Black but for its alpha: a byte a pixel holds all of it, a quarter of the memory of a colour
    // picture (an export's shadow is as large as its picture), and draws the same pixels.
    QImage shadow(width, height, QImage::Format_Alpha8);
    if (shadow.isNull()) {
        return {};
    }
    adviseHugePages(shadow);
    const float strength = float(std::clamp(opacity, 0.0, 1.0));
    const auto at = [&](int x, int y) {
        return mask[std::size_t(y) * std::size_t(coarseWidth) + std::size_t(x)];
    };
    uchar* bits = shadow.bits();
    const qsizetype stride = shadow.bytesPerLine();
    const auto spreadRow = [&](int y) {
        uchar* line = bits + y * stride;
        if (step == 1) {
            // The grid is the picture's own: spreading back takes each level as it is.
            const float* levels = &mask[std::size_t(y) * std::size_t(coarseWidth)];
            for (int x = 0; x < width; ++x) {
                line[x] = uchar(std::clamp(roundedLevel(levels[x] * strength), 0, 255));
            }
            return;
        }
        const float v = std::clamp((float(y) + 0.5f) / float(step) - 0.5f, 0.0f, float(coarseHeight - 1));
        const int y0 = int(v);
        const int y1 = std::min(y0 + 1, coarseHeight - 1);
        const float fy = v - float(y0);
        for (int x = 0; x < width; ++x) {
            const float u = std::clamp((float(x) + 0.5f) / float(step) - 0.5f, 0.0f, float(coarseWidth - 1));
            const int x0 = int(u);
            const int x1 = std::min(x0 + 1, coarseWidth - 1);
            const float fx = u - float(x0);
            const float top = at(x0, y0) + (at(x1, y0) - at(x0, y0)) * fx;
            const float bottom = at(x0, y1) + (at(x1, y1) - at(x0, y1)) * fx;
            const float alpha = (top + (bottom - top) * fy) * strength;
            line[x] = uchar(std::clamp(roundedLevel(alpha), 0, 255));
        }
    };
    forRowTasks(tbb::blocked_range<int>(0, height, rowsPerTask(width)),
                [&](const tbb::blocked_range<int>& rows) {
                    for (int y = rows.begin(); y < rows.end(); ++y) {
                        spreadRow(y);
                    }
                });
    shadow.setDevicePixelRatio(layer.devicePixelRatio());
    return shadow;
}

double transformPixelScale(const QTransform& transform) {
    return std::sqrt(std::abs(transform.m11() * transform.m22() - transform.m12() * transform.m21()));
}

void paintGroup(QPainter& painter, const QRectF& bounds, double opacity, const DropShadow& shadow,
                const std::function<void(QPainter&)>& content, std::optional<std::size_t> contentKey,
                std::optional<std::size_t> outlineKey) {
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
    const QTransform device = pixelTransform(painter);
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
    QRect layerRect = area.intersected(reach).toAlignedRect();
    if (layerRect.isEmpty()) {
        return;
    }
    // A whole layer (nothing of the content cut off by what shows) holds the same pixels wherever the
    // content lands on the same place within a pixel: its content and shadow are kept. Content cut
    // off (hanging over the canvas's edge, or reaching past a repainted part) is made whole too when
    // that costs little: small content, or content mostly showing. Then it is kept as well rather than
    // made again at every repaint; large, mostly hidden content made whole at every new place within
    // a pixel would cost more than keeping it saves.
    const QRect wholeArea = area.toAlignedRect();
    const auto pixels = [](const QRect& rect) { return qint64(rect.width()) * rect.height(); };
    constexpr qint64 smallLayerPixels = 32 * 1024;
    constexpr qint64 largestWidenedLayerPixels = 2 * 1024 * 1024;
    if (contentKey && pixels(wholeArea) <= largestWidenedLayerPixels &&
        (pixels(wholeArea) <= smallLayerPixels || 4 * pixels(layerRect) >= 3 * pixels(wholeArea))) {
        layerRect = wholeArea;
    }
    const bool whole = contentKey && layerRect == wholeArea;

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
    const QSize layerSize(std::max(1, int(std::ceil(layerRect.width() * density))),
                          std::max(1, int(std::ceil(layerRect.height() * density))));
    const bool keepsShadow = hasShadow && whole;
    // Kept content pays off for the many small elements a nudge moves; a large picture's would be a
    // second copy of it held beside the canvas (and, in a one-shot render, at its peak).
    constexpr qint64 largestKeptContentPixels = 1024 * 1024;
    const bool keepsContent =
        whole && density >= 1 && qint64(layerSize.width()) * layerSize.height() <= largestKeptContentPixels;
    const QPointF placeInLayer = device.map(bounds.topLeft()) - QPointF(layerRect.topLeft());
    const ShadowKey key{.content = contentKey.value_or(0),
                        .m11 = device.m11(),
                        .m12 = device.m12(),
                        .m21 = device.m21(),
                        .m22 = device.m22(),
                        .placeX = snappedLength(placeInLayer.x()),
                        .placeY = snappedLength(placeInLayer.y()),
                        .layer = layerSize,
                        .dotsPerMeter = int(std::lround(target->logicalDpiX() / 0.0254)),
                        .sigma = sigma * density,
                        .opacity = shadow.opacity};
    // An outline's shadow is cast with the content on whole pixels and drawn moved by the part of a
    // pixel where the content lands: pictures laid out side by side land at as many places within a
    // pixel as there are pictures, and a blur that wide moves smoothly.
    const bool byOutline = outlineKey && keepsShadow && density >= 1;
    const QPointF phase =
        byOutline ? placeInLayer - QPointF(std::floor(placeInLayer.x()), std::floor(placeInLayer.y()))
                  : QPointF();
    ShadowKey castKey = key;
    if (byOutline) {
        // Kept apart from the looks: an outline's key may equal some look's.
        castKey.content = qHashMulti(*outlineKey, QLatin1StringView("outline"));
        castKey.placeX = std::floor(placeInLayer.x());
        castKey.placeY = std::floor(placeInLayer.y());
    }
    const std::optional<KeptImages<ShadowKey>::Kept> keptShadow =
        keepsShadow ? keptShadows().find(castKey) : std::nullopt;
    const std::optional<KeptImages<ShadowKey>::Kept> keptContent =
        keepsContent ? keptGroupContent().find(key) : std::nullopt;

    const QTransform world = painter.worldTransform();
    const QPainter::RenderHints hints = painter.renderHints();
    QImage layer;
    if ((hasShadow && !keptShadow) || (!shadowOnly && !keptContent)) {
        layer = transparentLayer(layerSize, painter);
        if (layer.isNull()) {
            // Out of memory for the group: the content alone is better than nothing.
            painter.save();
            painter.setOpacity(painter.opacity() * opacity);
            content(painter);
            painter.restore();
            return;
        }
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
        QImage cast;
        if (keptShadow) {
            cast = keptShadow->image;
        } else if (byOutline) {
            QImage outline = transparentLayer(layerSize, painter);
            if (!outline.isNull()) {
                QPainter outlinePainter(&outline);
                outlinePainter.setRenderHints(hints);
                outlinePainter.setWorldTransform(
                    world * QTransform::fromTranslate((-layerRect.x() - phase.x()) / ratio,
                                                      (-layerRect.y() - phase.y()) / ratio));
                content(outlinePainter);
            }
            cast = shadowOf(outline, shadow.opacity, sigma);
        } else {
            cast = shadowOf(layer, shadow.opacity, sigma * density);
        }
        if (keepsShadow && !keptShadow) {
            keptShadows().keep(castKey, {cast, {}});
        }
        if (!cast.isNull()) {
            painter.drawImage(place.translated((shadowShift + phase) / ratio), cast);
        }
    }
    if (keptContent) {
        // Only the part the content covers was kept: the rest of the layer is clear.
        const QImage& part = keptContent->image;
        painter.drawImage(
            QRectF(QPointF(layerRect.topLeft() + keptContent->offset) / ratio, QSizeF(part.size()) / ratio),
            part);
    } else if (!shadowOnly) {
        painter.drawImage(place, layer);
        if (keepsContent) {
            const QRect covered = device.mapRect(bounds)
                                      .adjusted(-2, -2, 2, 2)
                                      .toAlignedRect()
                                      .translated(-layerRect.topLeft())
                                      .intersected(layer.rect());
            // A layer the content mostly covers (a large picture) is kept as it is, sharing its
            // pixels: copying out the covered part would fault in megabytes to save a thin margin.
            const auto pixels = [](const QSize& size) { return qint64(size.width()) * size.height(); };
            if (!covered.isEmpty() && 4 * pixels(covered.size()) >= 3 * pixels(layer.size())) {
                keptGroupContent().keep(key, {layer, QPoint(0, 0)});
            } else if (!covered.isEmpty()) {
                keptGroupContent().keep(key, {layer.copy(covered), covered.topLeft()});
            }
        }
    }
    painter.restore();
    if (shadowOnly) {
        content(painter);
    }
}
