#include "Rendering/Painters/LiquidGlassSurface.h"

#include "Backgrounds/BoxBlur.h"
#include "Rendering/Painters/CanvasPainter.h"
#include "Rendering/Painters/LiquidGlassShading.h"
#include "Rendering/Painters/RasterLayer.h"

#include <QLinearGradient>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace {

constexpr double shadowOpacity = 0.22;

// The shape's alpha cut out of a picture of the same size.
void maskWith(QImage& picture, const QImage& mask) {
    QPainter painter(&picture);
    painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    painter.drawImage(0, 0, mask);
}

// The pane without a backdrop: the tint at 55 % and a sheen from white at the top of the box to a
// light shade at its bottom, filling `area` (the shape is cut out of it afterwards).
void paintFallbackFill(QPainter& painter, QSizeF size, const QRectF& area, const QColor& tint) {
    QColor tinted = tint;
    tinted.setAlphaF(tinted.alphaF() * 0.55f);
    painter.fillRect(area, tinted);
    QLinearGradient sheen(QPointF(0, 0), QPointF(0, size.height()));
    sheen.setColorAt(0, QColor::fromRgbF(1, 1, 1, 0.5f));
    sheen.setColorAt(0.5, QColor::fromRgbF(1, 1, 1, 0.08f));
    sheen.setColorAt(1, QColor::fromRgbF(0, 0, 0, 0.08f));
    painter.fillRect(area, sheen);
}

LiquidGlassShaderInput shaderInput(const RasterLayer& layer, const QImage& blurredShape,
                                   const QImage& backdrop, QSizeF size, const LiquidGlassStyle& style) {
    LiquidGlassShaderInput input;
    input.layer = blurredShape;
    input.backdrop = backdrop.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // Layer pixel -> local point -> backdrop pixel; the backdrop covers the box (0, 0, size).
    const QTransform toLocal = layer.localToLayer().inverted();
    const QTransform toBackdrop =
        toLocal * QTransform::fromScale(backdrop.width() / size.width(), backdrop.height() / size.height());
    input.backdropScale[0] = float(toBackdrop.m11());
    input.backdropScale[1] = float(toBackdrop.m22());
    input.backdropOffset[0] = float(toBackdrop.dx());
    input.backdropOffset[1] = float(toBackdrop.dy());
    const QColor tint = liquidGlassShaderTint(style.tint);
    input.tint[0] = tint.redF();
    input.tint[1] = tint.greenF();
    input.tint[2] = tint.blueF();
    input.tint[3] = tint.alphaF();
    const auto edge = float(style.edge * layer.pixelScale());
    input.edge = edge;
    input.refraction = 1.8f * edge;
    input.highlight = 0.18f;
    input.highlightWidth = 0.45f * edge;
    return input;
}

} // namespace

QColor liquidGlassShaderTint(const QColor& tint) {
    if (!tint.isValid()) {
        return QColor::fromRgbF(1, 1, 1, 0.25f);
    }
    const QColor rgb = tint.toRgb();
    const double mean = (rgb.redF() + rgb.greenF() + rgb.blueF()) / 3;
    QColor result = rgb;
    result.setAlphaF(float(0.14 + 0.34 * (1 - mean)));
    return result;
}

void paintLiquidGlass(QPainter& painter, QSizeF size, const std::function<void(QPainter&)>& silhouette,
                      const QImage& backdrop, const LiquidGlassStyle& style) {
    if (!(size.width() > 0) || !(size.height() > 0) || !silhouette) {
        return;
    }
    const double edge = std::isfinite(style.edge) ? std::max(0.0, style.edge) : 0.0;
    // The shape may reach outside the box (strokes, glyph overhangs): leave room for it, for the
    // shadow's blur and drop, and for the shader's reach.
    const double margin = std::max(8.0, 0.25 * std::min(size.width(), size.height())) + 3.5 * edge;
    const QRectF area = QRectF(QPointF(), size).adjusted(-margin, -margin, margin, margin);
    RasterLayer layer(painter, area, int(std::ceil(margin * painterPixelScale(painter))));
    if (layer.isNull()) {
        return;
    }
    const double scale = layer.pixelScale();

    QImage shape = layer.blankImage();
    QPainter shapePainter;
    layer.beginPainting(shapePainter, shape);
    silhouette(shapePainter);
    shapePainter.end();

    QImage glass;
    if (!backdrop.isNull()) {
        // Blurred by the edge softness as a radius (the Gaussian's deviation is half of it).
        const QImage blurredShape = BoxBlur::blurred(shape, edge / 2 * scale);
        glass = shadeLiquidGlass(shaderInput(layer, blurredShape, backdrop, size, style));
    }
    if (glass.isNull()) {
        glass = layer.blankImage();
        QPainter fill;
        layer.beginPainting(fill, glass);
        paintFallbackFill(fill, size, area, style.tint);
    }
    maskWith(glass, shape);
    if (style.showShadow) {
        // The shape casts the shadow, whatever the glass lets through.
        layer.addShadow(shape, DropShadow{shadowOpacity, 1.1 * edge, {0, 0.6 * edge}});
    }
    layer.add(glass);
    layer.composite(painter);
}
