#include "Document/Document/CanvasDocument.h"
#include "Document/Layout/ArrangementFrames.h"
#include "Document/Layout/CanvasFit.h"
#include "Document/Layout/PlacedPictureSize.h"
#include "Platform/InputLimits.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double minAspectLock = 0.025;
constexpr double maxAspectLock = 40;
// However large a screenshot, the first pair never shows it smaller than this share of its size.
constexpr double leastFirstPairScale = 0.25;

// Whether a picture still has the size and shape it entered with: not cropped, framed or measured
// differently since.
bool isAsPlaced(const CanvasElement& image) {
    return !image.cropRect && image.framePreset == FramePreset::none && image.naturalSize &&
           image.naturalSize->width() > 0 && image.naturalSize->height() > 0;
}

// Gives the first two pictures the room they would have on a canvas without limits. A canvas
// trimmed around a small first picture would otherwise squeeze the second into the same few points,
// and the tidy-up both of them with it. Each picture is given the size it would enter at (at most
// 720 points wide, and never below a quarter of its own size); one that the small canvas squeezed
// below that is brought up to it, and the canvas grows until each of the tidy-up's two cells holds
// the larger of them whole. The canvas never shrinks here: the trim after the tidy-up does that.
void makeRoomForPair(QList<CanvasElement>& elements, CanvasSettings& settings) {
    QSizeF largest(0, 0);
    const QSizeF unbounded(InputLimits::maxCanvasSide, InputLimits::maxCanvasSide);
    for (CanvasElement& element : elements) {
        if (!element.isKind(CanvasElementKind::Type::image)) {
            continue;
        }
        const bool asPlaced = isAsPlaced(element);
        const QSizeF wanted =
            placedPictureSize(asPlaced ? *element.naturalSize : element.size, unbounded, leastFirstPairScale);
        if (asPlaced && wanted.width() * wanted.height() > element.size.width() * element.size.height()) {
            element.size = wanted;
        }
        largest = largest.expandedTo(wanted);
    }
    const double padding = settings.padding;
    const QSizeF needed(2 * padding + 2 * largest.width() + settings.gap, 2 * padding + largest.height());
    settings.size = settings.size.expandedTo(needed).boundedTo(unbounded);
}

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
    QList<CanvasElement> elements = m_elements;
    CanvasSettings settings = m_settings;
    makeRoomForPair(elements, settings);
    setElements(elements);
    setSettings(settings);
    tidyUp(true, false);
    return true;
}
