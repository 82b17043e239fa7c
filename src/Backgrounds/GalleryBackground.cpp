/*
 * Paints the canvas background that the settings choose, filling a frame that starts at the
 * origin. Each kind either paints and returns or, when its preset, picture or gradient yields
 * nothing to draw, leaves the switch and gets the neutral gradient instead. Colours of saved
 * gradients are parsed from text on the way, and presets are looked up and adjusted before they
 * are drawn.
 */
#include "Backgrounds/GalleryBackground.h"

#include "Backgrounds/BackgroundPreset.h"
#include "Backgrounds/BlurredBackdropCache.h"
#include "Backgrounds/PictureFill.h"
#include "Backgrounds/PresetBackground.h"
#include "Backgrounds/PresetBackgroundView.h"
#include "Document/File/HexColor.h"

#include <QLinearGradient>
#include <cmath>
#include <numbers>

namespace {

void fillWithGradient(QPainter& painter, const QRectF& rect, QPointF start, QPointF end,
                      const QList<QColor>& colors) {
    QLinearGradient gradient(start, end);
    // Colours are spread evenly: three land at 0, 0.5 and 1. A single colour is put at 0, which
    // also avoids dividing by zero.
    for (qsizetype i = 0; i < colors.size(); ++i)
        gradient.setColorAt(colors.size() > 1 ? double(i) / double(colors.size() - 1) : 0, colors[i]);
    painter.fillRect(rect, gradient);
}

} // namespace

// Adjustments are applied to the preset as looked up, and the adjusted one is returned by value,
// separate from the unadjusted preset.
BackgroundPreset canvasPreset(const CanvasSettings& settings) {
    return canvasBasePreset(settings).applyingAdjustments(settings.backgroundAdjustments);
}

// An id that matches no preset gives the default one, so callers need not handle a missing preset.
const BackgroundPreset& canvasBasePreset(const CanvasSettings& settings) {
    const BackgroundPreset* named = BackgroundPreset::presetWithID(settings.presetID());
    return named ? *named : BackgroundPreset::defaultPreset();
}

void paintNeutralGradient(QPainter& painter, const QRectF& rect) {
    fillWithGradient(painter, rect, rect.topLeft(), rect.bottomRight(),
                     canvasBackgroundNeutralSwatchColors());
}

QList<QColor> savedGradientColors(const SavedGradient& gradient) {
    QList<QColor> colors;
    for (const QString& text : gradient.hexColors) {
        // Text that is not a colour is skipped, so the result can be shorter than the saved list
        // and the remaining colours are spread over the full length.
        if (const std::optional<QColor> color = colorFromHex(text))
            colors.append(*color);
    }
    return colors;
}

bool paintSavedGradient(QPainter& painter, const SavedGradient& gradient, const QRectF& rect) {
    const QList<QColor> colors = savedGradientColors(gradient);
    // Counted after parsing: two saved colours of which one is unreadable are too few. Nothing has
    // been painted at this point, so the caller can still paint something else.
    if (colors.size() < 2)
        return false;
    const double theta = gradient.angle * std::numbers::pi / 180;
    // Half the axis, in units of the rectangle's sides. Angle 0 runs from left to right and 90
    // from top to bottom; 45 gives 0.354 both ways, so from (0.146, 0.146) to (0.854, 0.854). An
    // angle that is not finite is taken as 0.
    const double dx = std::isfinite(theta) ? std::cos(theta) / 2 : 0.5;
    const double dy = std::isfinite(theta) ? std::sin(theta) / 2 : 0;
    auto at = [&](double ux, double uy) {
        return QPointF(rect.left() + ux * rect.width(), rect.top() + uy * rect.height());
    };
    fillWithGradient(painter, rect, at(0.5 - dx, 0.5 - dy), at(0.5 + dx, 0.5 + dy), colors);
    return true;
}

void paintGalleryBackground(QPainter& painter, const CanvasSettings& settings, const QImage& sourceImage,
                            std::optional<QSizeF> renderSize, double pixelScale,
                            PresetBackgroundView* onScreen) {
    const QRectF frame(QPointF(0, 0), settings.size);
    switch (settings.background) {
    case CanvasBackground::transparent:
        // Returns instead of breaking, as the neutral gradient would otherwise cover what should
        // stay clear.
        return;
    case CanvasBackground::solid:
        painter.fillRect(frame, settings.solidColor);
        return;
    case CanvasBackground::preset: {
        const BackgroundPreset preset = canvasPreset(settings);
        // Without a render size the canvas's own size gives the proportions; the area painted is
        // settings.size in both cases.
        const QSizeF proportions = renderSize.value_or(settings.size);
        // The on-screen view is used when there is one, the plain function otherwise; false from
        // either leads to the neutral gradient.
        if (onScreen ? onScreen->paint(painter, preset, settings.size, proportions, pixelScale)
                     : paintPresetBackground(painter, preset, settings.size, proportions, pixelScale)) {
            return;
        }
        break;
    }
    case CanvasBackground::image:
        if (settings.customImage && !settings.customImage->image().isNull()) {
            drawPictureFilling(painter, settings.customImage->image(), frame);
            return;
        }
        break;
    case CanvasBackground::blurred:
        // A null or empty source gives a null copy, which is not drawn and ends in the neutral
        // gradient.
        if (const QImage blurred = BlurredBackdropCache::shared().image(sourceImage, settings.blurredTone);
            !blurred.isNull()) {
            drawPictureFilling(painter, blurred, frame);
            return;
        }
        break;
    case CanvasBackground::saved:
        if (settings.savedGradient && paintSavedGradient(painter, *settings.savedGradient, frame))
            return;
        break;
    }
    paintNeutralGradient(painter, frame);
}
