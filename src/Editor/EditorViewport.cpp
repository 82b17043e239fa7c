/*
 * Chooses the document's zoom and pan for the size of the view and for scroll, pinch and wheel
 * input. Zoom and pan live in the document; the viewport size is kept here, and the gestures pass
 * it on to zoomAround() and clampPan(). Until setViewportSize() has brought a size above 200 both
 * ways, fitting does nothing.
 */
#include "Editor/EditorViewport.h"

#include "Document/Document/CanvasDocument.h"

#include <algorithm>
#include <cmath>

EditorViewport::EditorViewport(CanvasDocument& document, QObject* parent)
    : QObject(parent), m_document(document) {
    connect(&document, &CanvasDocument::fitRequestChanged, this, &EditorViewport::zoomToFit);
}

void EditorViewport::setViewportSize(QSizeF size) {
    if (size == m_viewportSize) {
        return;
    }
    m_viewportSize = size;
    Q_EMIT viewportSizeChanged();
    // A new size refits the canvas, which replaces the zoom the user had set and puts the pan back
    // to zero.
    if (const std::optional<double> zoom = fitZoom()) {
        applyFitZoom(*zoom);
    }
}

std::optional<double> fittingZoom(bool canvasHasElements, QSizeF viewport, QSizeF canvas) {
    // The negated comparisons also refuse a size that is not a number.
    if (!canvasHasElements || !(viewport.width() > 200) || !(viewport.height() > 200)) {
        return std::nullopt;
    }
    // The smaller ratio wins so that both sides fit: a 1112 by 856 view and a 2000 by 1000 canvas
    // give 0.5 and 0.7, hence 0.5. A canvas side below 1 counts as 1.
    const double zoom = std::min((viewport.width() - 112) / std::max(1.0, canvas.width()),
                                 (viewport.height() - 156) / std::max(1.0, canvas.height()));
    if (!std::isfinite(zoom)) {
        return std::nullopt;
    }
    return std::clamp(zoom, EditorViewport::minimumZoom, EditorViewport::maximumZoom);
}

std::optional<double> EditorViewport::fitZoom() const {
    return fittingZoom(!m_document.elements().isEmpty(), m_viewportSize, m_document.settings().size);
}

bool EditorViewport::showsFitButton() const {
    if (m_document.isAdjustingCanvasFit()) {
        return false;
    }
    const std::optional<double> zoom = fitZoom();
    if (!zoom) {
        return false;
    }
    return std::abs(m_document.zoom() - *zoom) > 0.0001 || std::abs(m_document.panOffset().width()) > 0.5 ||
           std::abs(m_document.panOffset().height()) > 0.5;
}

void EditorViewport::applyFitZoom(double zoom) {
    m_document.setZoom(zoom);
    m_document.setPanOffset(QSizeF(0, 0));
}

void EditorViewport::zoomToFit() {
    if (const std::optional<double> zoom = fitZoom()) {
        applyFitZoom(*zoom);
    }
}

void EditorViewport::setZoomCentered(double zoom) {
    if (m_viewportSize.width() > 0) {
        m_document.zoomAround(zoom, QPointF(m_viewportSize.width() / 2, m_viewportSize.height() / 2),
                              m_viewportSize);
    } else if (std::isfinite(zoom)) {
        m_document.setZoom(std::min(maximumZoom, std::max(minimumZoom, zoom)));
    }
}

void EditorViewport::handleScroll(double dx, double dy) {
    const QSizeF pan = m_document.panOffset();
    m_document.setPanOffset(QSizeF(pan.width() + dx, pan.height()));
    m_document.setPanOffset(QSizeF(m_document.panOffset().width(), pan.height() + dy));
    m_document.clampPan(m_viewportSize);
}

void EditorViewport::handleMagnify(double magnification, QPointF point) {
    m_document.zoomAround(m_document.zoom() * (1 + magnification), point, m_viewportSize);
    m_document.clampPan(m_viewportSize);
}

void EditorViewport::handleZoomStep(double factor, QPointF point) {
    m_document.zoomAround(m_document.zoom() * factor, point, m_viewportSize);
    m_document.clampPan(m_viewportSize);
}

QPointF wheelScrollDeltas(QPoint pixelDelta, QPoint angleDelta) {
    // Pixel deltas are used as they come; without them an angle of 120 becomes 12 points.
    if (!pixelDelta.isNull()) {
        return QPointF(pixelDelta);
    }
    return QPointF(angleDelta) / 120.0 * 12.0;
}

double zoomStepFactor(double dy) {
    // A delta of 12 gives 1.12; the floor keeps a large negative one, such as -150, from giving a
    // negative factor.
    return std::max(0.1, 1 + dy * 0.01);
}
