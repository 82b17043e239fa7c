/*
 * Works out the zoom that fits the canvas into the workspace and changes the document's zoom and
 * pan for fits, scrolls, pinches and zoom steps. The document holds the zoom and pan; kept here
 * are the measured size and the state of the easing. A resize fits at once, while a fit request
 * from the document runs zoomToFit, which records start and target and lets the animation drive
 * stepFit. Each step compares the document with what the step before left there, which is how an
 * outside change is noticed.
 */
#include "Editor/View/EditorViewport.h"

#include "Document/Document/CanvasDocument.h"
#include "Platform/MotionCues.h"

#include <QTimer>
#include <QVariantAnimation>
#include <algorithm>
#include <cmath>

EditorViewport::EditorViewport(CanvasDocument& document, QObject* parent)
    : QObject(parent), m_document(document), m_fit(new QVariantAnimation(this)) {
    m_fit->setStartValue(0.0);
    m_fit->setEndValue(1.0);
    connect(m_fit, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& progress) { stepFit(progress.toDouble()); });
    connect(&document, &CanvasDocument::fitRequestChanged, this, &EditorViewport::zoomToFit);
    // The first content comes in already fitted: the fits of the turn that replaced the start
    // screen land at once, as the workspace was only then measured.
    m_hadElements = !document.elements().isEmpty();
    connect(&document, &CanvasDocument::elementsChanged, this, [this] {
        const bool hasElements = !m_document.elements().isEmpty();
        if (hasElements && !m_hadElements && !m_arriving) {
            m_arriving = true;
            // The zero timer fires once control is back in the event loop, so fits requested in
            // the rest of this turn still find the flag set.
            QTimer::singleShot(0, this, [this] { m_arriving = false; });
        }
        // Updated last, as the test above needs the state from before this change.
        m_hadElements = hasElements;
    });
}

void EditorViewport::setViewportSize(QSizeF size) {
    if (size == m_viewportSize) {
        return;
    }
    m_viewportSize = size;
    Q_EMIT viewportSizeChanged();
    if (const std::optional<double> zoom = fitZoom()) {
        applyFitZoom(*zoom);
    }
}

std::optional<double> fittingZoom(bool canvasHasElements, QSizeF viewport, QSizeF canvas) {
    // Written as negated comparisons so that a NaN side is turned away too.
    if (!canvasHasElements || !(viewport.width() > 200) || !(viewport.height() > 200)) {
        return std::nullopt;
    }
    // The tighter side decides: a 1112 by 956 workspace and a 2000 by 1000 canvas give min(1000 /
    // 2000, 800 / 1000) = 0.5 before the clamp. Raising the canvas sides to at least 1 avoids a
    // division by zero.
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
    // The fitted view has no pan, so up to half a point of pan still counts as fitted.
    return std::abs(m_document.zoom() - *zoom) > 0.0001 || std::abs(m_document.panOffset().width()) > 0.5 ||
           std::abs(m_document.panOffset().height()) > 0.5;
}

void EditorViewport::applyFitZoom(double zoom) {
    // Stopped before the writes, so that no later step of the old fit acts on the new view.
    m_fit->stop();
    m_document.setZoom(zoom);
    m_document.setPanOffset(QSizeF(0, 0));
}

void EditorViewport::zoomToFit() {
    const std::optional<double> zoom = fitZoom();
    if (!zoom) {
        return;
    }
    const std::optional<MotionCues::Animation> motion = MotionCues::fitAnimation();
    if (!motion || m_arriving) {
        applyFitZoom(*zoom);
        return;
    }
    m_fit->stop();
    // The step values start out equal to the document's, otherwise the first step would take the
    // difference for an outside change and stop.
    m_fitFromZoom = m_fitStepZoom = m_document.zoom();
    m_fitFromPan = m_fitStepPan = m_document.panOffset();
    m_fitToZoom = *zoom;
    m_fit->setDuration(motion->milliseconds);
    m_fit->setEasingCurve(motion->curve);
    m_fit->start();
}

QAbstractAnimation& EditorViewport::fitAnimation() const {
    return *m_fit;
}

void EditorViewport::stepFit(double progress) {
    // Setting the duration or curve can make a stopped animation report a value, which must not
    // move the view.
    if (m_fit->state() != QAbstractAnimation::Running) {
        return;
    }
    // A scroll, pinch or zoom key during the fit wins: the fit stops where it is.
    if (m_document.zoom() != m_fitStepZoom || m_document.panOffset() != m_fitStepPan) {
        m_fit->stop();
        return;
    }
    // From zoom 1 and pan (40, 0) to zoom 0.5, progress 0.5 gives zoom 0.75 and pan (20, 0).
    m_document.setZoom(m_fitFromZoom + (m_fitToZoom - m_fitFromZoom) * progress);
    m_document.setPanOffset(m_fitFromPan * (1 - progress));
    // Read back instead of reusing the computed values, so a value the document adjusts on storing
    // is not mistaken for an outside change.
    m_fitStepZoom = m_document.zoom();
    m_fitStepPan = m_document.panOffset();
}

void EditorViewport::setZoomCentered(double zoom) {
    if (m_viewportSize.width() > 0) {
        m_document.zoomAround(zoom, QPointF(m_viewportSize.width() / 2, m_viewportSize.height() / 2),
                              m_viewportSize);
    } else if (std::isfinite(zoom)) {
        // With no measured width there is no centre to zoom about, so the limits are applied here
        // and a zoom that is not finite is dropped.
        m_document.setZoom(std::min(maximumZoom, std::max(minimumZoom, zoom)));
    }
}

void EditorViewport::handleScroll(double dx, double dy) {
    const QSizeF pan = m_document.panOffset();
    m_document.setPanOffset(QSizeF(pan.width() + dx, pan.height()));
    m_document.setPanOffset(QSizeF(m_document.panOffset().width(), pan.height() + dy));
    // Clamped once both axes have moved, so the limits apply to the finished step.
    m_document.clampPan(m_viewportSize);
}

void EditorViewport::handleMagnify(double magnification, QPointF point) {
    // The magnification is relative to the current zoom: 0.1 at zoom 2 asks for 2.2.
    m_document.zoomAround(m_document.zoom() * (1 + magnification), point, m_viewportSize);
    m_document.clampPan(m_viewportSize);
}

void EditorViewport::handleZoomStep(double factor, QPointF point) {
    m_document.zoomAround(m_document.zoom() * factor, point, m_viewportSize);
    m_document.clampPan(m_viewportSize);
}

QPointF wheelScrollDeltas(QPoint pixelDelta, QPoint angleDelta) {
    if (!pixelDelta.isNull()) {
        return QPointF(pixelDelta);
    }
    return QPointF(angleDelta) / 120.0 * 12.0;
}

double zoomStepFactor(double dy) {
    // A step of 12 points gives 1.12. From -90 points down the floor holds, which keeps the factor
    // from reaching zero or turning negative.
    return std::max(0.1, 1 + dy * 0.01);
}
