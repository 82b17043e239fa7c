#include "Document/Document/CanvasDocument.h"
#include "Document/Layout/ArrangementFrames.h"
#include "Document/Layout/CanvasFit.h"
#include "Platform/InputLimits.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double minAspectLock = 0.025;
constexpr double maxAspectLock = 40;

} // namespace

void CanvasDocument::trimCanvas(bool recordsUndo, bool requestsFit) {
    const ChangeBatch batch(*this);
    if (m_elements.isEmpty()) {
        return;
    }
    // Hidden elements count here: a trim never cuts anything off.
    QList<QRectF> boxes;
    for (const CanvasElement& element : m_elements) {
        boxes.append(element.bounds());
    }
    const QRectF content = *unitedRect(boxes);
    if (recordsUndo) {
        recordUndo(QStringLiteral("Trim Canvas"));
    }
    const CanvasFit::Fitted fitted =
        CanvasFit::fittedCanvas(content, m_settings.padding, m_settings.aspectLock);
    const QPointF shift = fitted.origin - content.topLeft();
    QList<CanvasElement> elements = m_elements;
    for (CanvasElement& element : elements) {
        element.position += shift;
        if (element.calloutTarget) {
            *element.calloutTarget += shift;
        }
    }
    setElements(elements);
    CanvasSettings settings = m_settings;
    settings.size = fitted.size;
    setSettings(settings);
    setArrangement(fittedArrangement());
    setPanOffset(QSizeF(0, 0));
    if (requestsFit) {
        requestFit();
    }
}

void CanvasDocument::setAspectLock(std::optional<double> ratio) {
    const ChangeBatch batch(*this);
    if (ratio && (!std::isfinite(*ratio) || *ratio < minAspectLock || *ratio > maxAspectLock)) {
        return;
    }
    if (ratio == m_settings.aspectLock) {
        return;
    }
    recordUndo(QStringLiteral("Lock Aspect Ratio"));
    CanvasSettings settings = m_settings;
    settings.aspectLock = ratio;
    setSettings(settings);
    if (!m_elements.isEmpty()) {
        trimCanvas(false, true);
        return;
    }
    if (!ratio) {
        return;
    }
    // An empty canvas takes the ratio, its width kept where the height can follow within limits.
    const double r = *ratio;
    const double low = std::max(InputLimits::minCanvasSide, InputLimits::minCanvasSide * r);
    const double high = std::min(InputLimits::maxCanvasSide, InputLimits::maxCanvasSide * r);
    const double width = std::min(high, std::max(low, m_settings.size.width()));
    const double height = std::round(width / r);
    if (width != m_settings.size.width() || height != m_settings.size.height()) {
        setCanvasSize(width, height);
    }
}

void CanvasDocument::lockAspectRatioToPreset(const std::optional<CanvasPreset>& preset) {
    if (!preset) {
        setAspectLock(std::nullopt);
        return;
    }
    setAspectLock(preset->size.width() / std::max(1.0, preset->size.height()));
}

bool CanvasDocument::autoArrangeFirstPair() {
    const ChangeBatch batch(*this);
    if (m_hasAutoArrangedFirstPair) {
        return false;
    }
    const auto images = std::count_if(m_elements.begin(), m_elements.end(), [](const CanvasElement& e) {
        return e.isKind(CanvasElementKind::Type::image);
    });
    if (images != 2) {
        return false;
    }
    m_hasAutoArrangedFirstPair = true;
    tidyUp(true, false);
    return true;
}
