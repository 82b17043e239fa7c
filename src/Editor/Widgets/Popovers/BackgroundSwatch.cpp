#include "Editor/Widgets/Popovers/BackgroundSwatch.h"

#include "Backgrounds/BackgroundRenderCache.h"
#include "Backgrounds/GalleryBackground.h"
#include "Document/Document/CanvasSettings.h"
#include "Editor/Widgets/Window/EditorGlyphs.h"

#include <QCache>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>

namespace {

// The size a preset is rendered at for its swatch, then shrunk. Its effects are sized in pixels
// (painted edges two pixels across, glass cells, grain), so a look rendered at the swatch's own
// 20 pixels is all edges: a watercolour came out nearly black. At this size the colours are those
// of the canvas within a few percent, and the render cache still keeps the picture among its small
// ones.
constexpr QSizeF swatchRenderSize(320, 200);

// The last swatches shrunk from their presets' pictures, by preset id and pixel size: a few
// kilobytes that outlive the render cache's purges, so that a swatch drawn again (the canvas's
// padding changed, the row was pressed) neither waits for a render nor flashes its flat colour.
// Main thread.
QCache<QString, QImage>& shrunkSwatches() {
    static QCache<QString, QImage> swatches(8);
    return swatches;
}

// Draws the canvas's preset over the square, the whole look as the canvas stretches it over its
// own shape: its picture shrunk by averaging its pixels (a smooth draw would sample only a few of
// them), or the preset's colour while the picture is on its way.
void paintPreset(QPainter& painter, const QRectF& square, const CanvasSettings& settings,
                 const std::function<void()>& landed) {
    const BackgroundPreset preset = canvasPreset(settings);
    const double scale = painter.device() ? painter.device()->devicePixelRatioF() : 1;
    const QSize pixels =
        (square.size() * scale).toSize().expandedTo(QSize(1, 1)).boundedTo(swatchRenderSize.toSize());
    const QString key = preset.id + QLatin1Char('@') + QString::number(pixels.width()) + QLatin1Char('x') +
                        QString::number(pixels.height());
    if (const QImage* shrunk = shrunkSwatches().object(key)) {
        painter.drawImage(square, *shrunk);
        return;
    }
    BackgroundRenderCache& cache = BackgroundRenderCache::shared();
    QImage picture = cache.cachedImage(preset, BackgroundRenderCache::fullSizeCap, swatchRenderSize);
    if (picture.isNull() && landed) {
        cache.requestImage(preset, BackgroundRenderCache::fullSizeCap, swatchRenderSize,
                           [landed](const QImage& image) {
                               if (!image.isNull()) {
                                   landed();
                               }
                           });
        painter.fillRect(square, preset.swatchColor());
        return;
    }
    if (picture.isNull()) {
        picture = cache.image(preset, BackgroundRenderCache::fullSizeCap, swatchRenderSize);
    }
    if (picture.isNull()) {
        paintNeutralGradient(painter, square);
        return;
    }
    auto* shrunk = new QImage(picture.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    painter.drawImage(square, *shrunk);
    shrunkSwatches().insert(key, shrunk);
}

} // namespace

void paintBackgroundSwatch(QPainter& painter, const QRectF& square, const CanvasSettings& settings,
                           const QImage& sourceImage, const QPalette& palette,
                           const std::function<void()>& landed) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath clip;
    clip.addRoundedRect(square, 5, 5);
    painter.setClipPath(clip);
    QColor primary = palette.color(QPalette::WindowText);
    if (settings.background == CanvasBackground::transparent) {
        QColor faint = primary;
        faint.setAlphaF(0.06f);
        painter.fillRect(square, faint);
        QColor secondary = primary;
        secondary.setAlphaF(0.6f);
        const double side = square.width() * 0.55;
        paintEditorGlyph(painter, EditorGlyph::noBackground,
                         QRectF(square.center() - QPointF(side / 2, side / 2), QSizeF(side, side)),
                         secondary);
    } else if (settings.background == CanvasBackground::preset) {
        paintPreset(painter, square, settings, landed);
    } else {
        // The same painter as the canvas, at the swatch's size.
        CanvasSettings swatch = settings;
        swatch.size = square.size();
        painter.translate(square.topLeft());
        paintGalleryBackground(painter, swatch, sourceImage, swatch.size,
                               painter.device() ? painter.device()->devicePixelRatioF() : 1);
        painter.translate(-square.topLeft());
    }
    painter.setClipping(false);
    QColor rim = primary;
    rim.setAlphaF(0.15f);
    painter.setPen(QPen(rim, 0.5));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(square.adjusted(0.25, 0.25, -0.25, -0.25), 5, 5);
    painter.restore();
}
