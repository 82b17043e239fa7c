#include "Backgrounds/BandedPresetPicture.h"

#include "Backgrounds/PictureFill.h"
#include "Chromafold/GpuMeshRenderer.h"
#include "Chromafold/MeshRenderer.h"
#include "Platform/FreedMemoryReturn.h"

#include <algorithm>
#include <cmath>

namespace {

// Source rows rendered beyond those a band's device rows sample (and two device rows' worth more),
// so that the smooth scaling near a band's edge reads the same rows as in the whole picture.
constexpr double sourceMargin = 2;

} // namespace

bool drawPresetPictureInBands(QPainter& painter, const BackgroundPreset& preset, QSize pixels, QSizeF size,
                              std::int64_t bandPixels) {
    const MeshDocument& document = preset.document;
    const std::int64_t width = pixels.width();
    const std::int64_t height = pixels.height();
    if (width <= 0 || height <= 0 || !MeshRenderer::rendersInRows(document)) {
        return false;
    }
    if (GpuMeshRenderer* gpu = sharedGpuMeshRenderer();
        gpu != nullptr && gpu->rendersFasterThanCpu(document, width, height)) {
        return false;
    }
    const QTransform device = painter.deviceTransform();
    if (device.type() > QTransform::TxScale || !(device.m22() > 0)) {
        return false;
    }
    const QRectF frame(QPointF(0, 0), size);
    const QRectF target = aspectFillRect(QSizeF(pixels), frame);
    // Device rows per source row, and where the picture's top lands on the device.
    const double rowScale = target.height() / double(height) * device.m22();
    const double deviceTop = target.top() * device.m22() + device.dy();
    const auto sourceRowAt = [&](double deviceRow) { return (deviceRow + 0.5 - deviceTop) / rowScale - 0.5; };
    const auto logicalY = [&](double deviceRow) { return (deviceRow - device.dy()) / device.m22(); };

    const QRectF deviceFrame = device.mapRect(frame);
    const double firstDeviceRow = std::floor(std::max(deviceFrame.top(), deviceTop));
    const double endDeviceRow =
        std::ceil(std::min(deviceFrame.bottom(), deviceTop + rowScale * double(height)));
    const double bandDeviceRows =
        std::max(8.0, std::ceil(double(bandPixels) / double(width) * std::max(1.0, rowScale)));

    painter.save();
    painter.setClipRect(frame, Qt::IntersectClip);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    bool drawn = true;
    for (double bandTop = firstDeviceRow; bandTop < endDeviceRow && drawn; bandTop += bandDeviceRows) {
        const double bandBottom = std::min(bandTop + bandDeviceRows, endDeviceRow);
        // Each band is clipped a row wider on either side than its share, so that no device row
        // falls between two bands however the clip is rounded; the rows both draw get the same
        // pixels from each.
        const double clipTop = bandTop - 1;
        const double clipBottom = bandBottom + 1;
        const double margin = sourceMargin + 2 / rowScale;
        const std::int64_t first =
            std::clamp<std::int64_t>(std::int64_t(std::floor(sourceRowAt(clipTop) - margin)), 0, height);
        const std::int64_t end = std::clamp<std::int64_t>(
            std::int64_t(std::ceil(sourceRowAt(clipBottom) + margin)) + 1, 0, height);
        if (first >= end) {
            continue;
        }
        const std::optional<MeshFrame> rows = MeshRenderer::renderRows(document, width, height, first, end);
        const QImage band = rows ? rows->toImage() : QImage();
        if (band.isNull()) {
            drawn = false;
            break;
        }
        const double rowHeight = target.height() / double(height);
        const QRectF bandTarget(target.left(), target.top() + double(first) * rowHeight, target.width(),
                                double(end - first) * rowHeight);
        painter.save();
        painter.setClipRect(QRectF(target.left(), logicalY(clipTop), target.width(),
                                   logicalY(clipBottom) - logicalY(clipTop)),
                            Qt::IntersectClip);
        painter.drawImage(bandTarget, band, QRectF(band.rect()));
        painter.restore();
    }
    painter.restore();
    // The bands' memory goes back to the system before the rest of the canvas is drawn: freed
    // blocks of a band's size would otherwise stay with the process, beside what comes next.
    returnFreedMemorySoon();
    return drawn;
}
