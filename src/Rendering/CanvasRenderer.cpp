#include "Rendering/CanvasRenderer.h"

#include "Chromafold/HugePages.h"
#include "Document/Document/CanvasDocument.h"
#include "Rendering/Painters/CanvasPainter.h"
#include "Rendering/Painters/PaintLayer.h"
#include "Rendering/Painters/TransparentFill.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace {

// 96 dots per inch: text sizes are set for such a device (one pixel per canvas point at scale 1).
constexpr int textDotsPerMeter = 3780;

} // namespace

CanvasRenderError::CanvasRenderError(const QString& message) : std::runtime_error(message.toStdString()) {}

QImage renderCanvasImage(const QList<CanvasElement>& elements, const CanvasSettings& settings, double scale) {
    if (const std::optional<QString> error = CanvasDocument::renderLimitError(settings.size, scale)) {
        throw CanvasRenderError(*error);
    }
    const QSize pixels(std::max(1, int(std::lround(settings.size.width() * scale))),
                       std::max(1, int(std::lround(settings.size.height() * scale))));
    // An opaque canvas is made RGB32 in place at the end, which a picture in memory of its own
    // cannot be; a transparent one starts out cleared by the system.
    const bool opaque = settings.background != CanvasBackground::transparent && settings.cornerRadius <= 0;
    QImage image = opaque ? QImage(pixels, QImage::Format_ARGB32_Premultiplied) : newTransparentImage(pixels);
    if (image.isNull()) {
        throw CanvasRenderError(
            QStringLiteral("There is not enough memory for a picture of %1 \u00D7 %2 pixels.")
                .arg(pixels.width())
                .arg(pixels.height()));
    }
    if (opaque) {
        adviseHugePages(image);
        fillTransparent(image);
    }
    image.setDotsPerMeterX(textDotsPerMeter);
    image.setDotsPerMeterY(textDotsPerMeter);
    image.setDevicePixelRatio(scale);
    {
        const OneShotRender once;
        QPainter painter(&image);
        paintCanvas(painter, CanvasContent::forDocument(elements, settings));
    }
    if (opaque) {
        image.convertTo(QImage::Format_RGB32);
    }
    return image;
}

CanvasDocument::CanvasRenderer documentCanvasRenderer() {
    return [](const QList<CanvasElement>& elements, const CanvasSettings& settings, double scale) {
        try {
            return renderCanvasImage(elements, settings, scale);
        } catch (const CanvasRenderError&) {
            return QImage();
        }
    };
}
