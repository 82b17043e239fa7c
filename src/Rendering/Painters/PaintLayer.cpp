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

// The alpha of a layer averaged on a grid `step` pixels coarser, to be blurred there and spread back
// smoothly into its shadow: only the alpha casts the shadow, and blurred it changes slowly, so this
// costs a fraction of blurring the full picture. Once made, the mask no longer needs the layer.
class ShadowMask {
public:
    // The mask of `layer`, whose pixels outside `drawn` (when given) are all transparent: they are
    // not read, so pages of the layer nothing was drawn on are never brought into memory.
    ShadowMask(const QImage& layer, double sigma, std::optional<QRect> drawn = std::nullopt)
        : m_sigma(sigma), m_blurs(std::isfinite(sigma) && sigma >= 0.5),
          m_step(m_blurs ? std::clamp(int(sigma / 3), 1, 8) : 1), m_width(layer.width()),
          m_height(layer.height()), m_coarseWidth((m_width + m_step - 1) / m_step),
          m_coarseHeight((m_height + m_step - 1) / m_step), m_devicePixelRatio(layer.devicePixelRatio()),
          m_mask(std::size_t(m_coarseWidth) * std::size_t(m_coarseHeight)) {
        const QImage source =
            layer.format() == QImage::Format_ARGB32_Premultiplied || layer.format() == QImage::Format_ARGB32
                ? layer
                : layer.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        const QRect read = drawn.value_or(source.rect()).intersected(source.rect());
        if (read.isEmpty()) {
            return;
        }
        const auto averageRows = [&](const tbb::blocked_range<int>& rows) {
            for (int cy = rows.begin(); cy < rows.end(); ++cy) {
                const int firstY = std::max(read.top(), cy * m_step);
                const int lastY = std::min(m_height, (cy + 1) * m_step);
                const int endY = std::min(read.bottom() + 1, lastY);
                for (int cx = read.left() / m_step; cx <= read.right() / m_step; ++cx) {
                    const int lastX = std::min(m_width, (cx + 1) * m_step);
                    const int endX = std::min(read.right() + 1, lastX);
                    int sum = 0;
                    for (int y = firstY; y < endY; ++y) {
                        const auto* line = reinterpret_cast<const QRgb*>(source.constScanLine(y));
                        for (int x = std::max(read.left(), cx * m_step); x < endX; ++x) {
                            sum += qAlpha(line[x]);
                        }
                    }
                    m_mask[std::size_t(cy) * std::size_t(m_coarseWidth) + std::size_t(cx)] =
                        float(sum) / float((lastY - cy * m_step) * (lastX - cx * m_step));
                }
            }
        };
        forRowTasks(tbb::blocked_range<int>(read.top() / m_step, read.bottom() / m_step + 1,
                                            rowsPerTask(read.width() * m_step)),
                    averageRows);
    }

    // The shadow: black but for its alpha, at `opacity`, as large as the layer was.
    QImage cast(double opacity) {
        if (m_blurs) {
            // On a coarser grid the block average and the smooth spreading back blur too, by about a
            // quarter step squared.
            const double spreadByAverage = m_step > 1 ? double(m_step) * m_step / 4 : 0;
            BoxBlur::blurPlane(m_mask, m_coarseWidth, m_coarseHeight,
                               std::sqrt(std::max(0.0, m_sigma * m_sigma - spreadByAverage)) / m_step);
        }
        // A byte a pixel holds all of it, a quarter of the memory of a colour picture (an export's
        // shadow is as large as its picture), and draws the same pixels.
        QImage shadow(m_width, m_height, QImage::Format_Alpha8);
        if (shadow.isNull()) {
            return {};
        }
        adviseHugePages(shadow);
        const float strength = float(std::clamp(opacity, 0.0, 1.0));
        const auto at = [&](int x, int y) {
            return m_mask[std::size_t(y) * std::size_t(m_coarseWidth) + std::size_t(x)];
        };
        uchar* bits = shadow.bits();
        const qsizetype stride = shadow.bytesPerLine();
        const int step = m_step;
        const auto spreadRow = [&](int y) {
            uchar* line = bits + y * stride;
            if (step == 1) {
                // The grid is the picture's own: spreading back takes each level as it is.
                const float* levels = &m_mask[std::size_t(y) * std::size_t(m_coarseWidth)];
                for (int x = 0; x < m_width; ++x) {
                    line[x] = uchar(std::clamp(roundedLevel(levels[x] * strength), 0, 255));
                }
                return;
            }
            const float v =
                std::clamp((float(y) + 0.5f) / float(step) - 0.5f, 0.0f, float(m_coarseHeight - 1));
            const int y0 = int(v);
            const int y1 = std::min(y0 + 1, m_coarseHeight - 1);
            const float fy = v - float(y0);
            for (int x = 0; x < m_width; ++x) {
                const float u =
                    std::clamp((float(x) + 0.5f) / float(step) - 0.5f, 0.0f, float(m_coarseWidth - 1));
                const int x0 = int(u);
                const int x1 = std::min(x0 + 1, m_coarseWidth - 1);
                const float fx = u - float(x0);
                const float top = at(x0, y0) + (at(x1, y0) - at(x0, y0)) * fx;
                const float bottom = at(x0, y1) + (at(x1, y1) - at(x0, y1)) * fx;
                const float alpha = (top + (bottom - top) * fy) * strength;
                line[x] = uchar(std::clamp(roundedLevel(alpha), 0, 255));
            }
        };
        forRowTasks(tbb::blocked_range<int>(0, m_height, rowsPerTask(m_width)),
                    [&](const tbb::blocked_range<int>& rows) {
                        for (int y = rows.begin(); y < rows.end(); ++y) {
                            spreadRow(y);
                        }
                    });
        shadow.setDevicePixelRatio(m_devicePixelRatio);
        return shadow;
    }

private:
    double m_sigma;
    bool m_blurs;
    int m_step;
    int m_width;
    int m_height;
    int m_coarseWidth;
    int m_coarseHeight;
    double m_devicePixelRatio;
    std::vector<float> m_mask;
};

// Whether groups on this thread are painted for a picture made once (OneShotRender).
thread_local int oneShotRenders = 0;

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
    return ShadowMask(layer, sigma).cast(opacity);
}

OneShotRender::OneShotRender() {
    ++oneShotRenders;
}

OneShotRender::~OneShotRender() {
    --oneShotRenders;
}

double transformPixelScale(const QTransform& transform) {
    return std::sqrt(std::abs(transform.m11() * transform.m22() - transform.m12() * transform.m21()));
}

void paintGroup(QPainter& painter, const QRectF& bounds, double opacity, const DropShadow& shadow,
                const std::function<void(QPainter&)>& content, std::optional<std::size_t> contentKey,
                std::optional<std::size_t> outlineKey, bool contentStaysInBounds) {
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

    // Where the content draws in the layer when it stays within its bounds (the outline's place within
    // a pixel and smooth edges included): the rest of the layer is clear, and is neither read nor
    // drawn, so that its pages are never brought into memory.
    std::optional<QRect> drawn;
    if (contentStaysInBounds && density >= 1) {
        drawn = device.mapRect(bounds)
                    .adjusted(-2, -2, 2, 2)
                    .toAlignedRect()
                    .translated(-layerRect.topLeft())
                    .intersected(QRect(QPoint(0, 0), layerSize));
    }
    const QTransform world = painter.worldTransform();
    const QPainter::RenderHints hints = painter.renderHints();
    const QFont font = painter.font();
    // The content in a layer of its own; null when the memory is not there.
    const auto paintedLayer = [&] {
        QImage layer = transparentLayer(layerSize, painter);
        if (!layer.isNull()) {
            QPainter layerPainter(&layer);
            layerPainter.setRenderHints(hints);
            layerPainter.setFont(font);
            layerPainter.setWorldTransform(
                world * QTransform::fromTranslate(-layerRect.x() / ratio, -layerRect.y() / ratio) *
                QTransform::fromScale(density, density));
            content(layerPainter);
        }
        return layer;
    };
    // Out of memory for the group: the content alone is better than nothing.
    const auto paintContentAlone = [&] {
        painter.save();
        painter.setOpacity(painter.opacity() * opacity);
        content(painter);
        painter.restore();
    };
    const QRectF place(QPointF(layerRect.topLeft()) / ratio, QSizeF(layerRect.size()) / ratio);
    const auto drawCast = [&](const QImage& cast) {
        if (!cast.isNull()) {
            painter.drawImage(place.translated((shadowShift + phase) / ratio), cast);
        }
    };
    // What a shadow is cast from is gone before the shadow is made. In a picture rendered once a
    // large group keeps nothing for a next render (there is none, and it would be held at the render's
    // peak): its shadow is drawn as soon as it is made, and gone before the content's layer is made
    // again. So no two pictures as large as the content are ever held at once.
    const bool shadowFirst = oneShotRenders > 0 && !keepsContent &&
                             qint64(layerSize.width()) * layerSize.height() > largestKeptContentPixels;
    QImage layer;
    QImage cast = keptShadow ? keptShadow->image : QImage();
    if (hasShadow && !keptShadow) {
        std::optional<ShadowMask> mask;
        if (byOutline) {
            QImage outline = transparentLayer(layerSize, painter);
            if (!outline.isNull()) {
                QPainter outlinePainter(&outline);
                outlinePainter.setRenderHints(hints);
                outlinePainter.setWorldTransform(
                    world * QTransform::fromTranslate((-layerRect.x() - phase.x()) / ratio,
                                                      (-layerRect.y() - phase.y()) / ratio));
                content(outlinePainter);
                outlinePainter.end();
                mask.emplace(outline, sigma, drawn);
            }
        } else {
            layer = paintedLayer();
            if (layer.isNull()) {
                paintContentAlone();
                return;
            }
            mask.emplace(layer, sigma * density, drawn);
            if (shadowFirst) {
                layer = QImage();
            }
        }
        if (mask) {
            cast = mask->cast(shadow.opacity);
        }
        if (shadowFirst) {
            painter.save();
            painter.resetTransform();
            painter.setOpacity(painter.opacity() * opacity);
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            drawCast(cast);
            painter.restore();
            cast = QImage();
        } else if (keepsShadow) {
            keptShadows().keep(castKey, {cast, {}});
        }
    }
    if (layer.isNull() && !shadowOnly && !keptContent) {
        layer = paintedLayer();
        if (layer.isNull()) {
            paintContentAlone();
            return;
        }
    }

    painter.save();
    painter.resetTransform();
    painter.setOpacity(painter.opacity() * opacity);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    drawCast(cast);
    if (keptContent) {
        // Only the part the content covers was kept: the rest of the layer is clear.
        const QImage& part = keptContent->image;
        painter.drawImage(
            QRectF(QPointF(layerRect.topLeft() + keptContent->offset) / ratio, QSizeF(part.size()) / ratio),
            part);
    } else if (!shadowOnly) {
        if (drawn && !keepsContent) {
            painter.setClipRect(QRectF(QPointF(layerRect.topLeft() + drawn->topLeft()) / ratio,
                                       QSizeF(drawn->size()) / ratio),
                                Qt::IntersectClip);
        }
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
