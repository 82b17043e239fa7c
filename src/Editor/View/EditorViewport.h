#pragma once

#include "Document/Document/Viewport.h"

#include <QObject>
#include <QPoint>
#include <QPointF>
#include <QSizeF>
#include <optional>

class CanvasDocument;
class QAbstractAnimation;
class QVariantAnimation;

// The zoom and pan rules of the editor's workspace, without a window: the measured workspace size,
// the zoom that fits the canvas into it, and what scrolling, pinching and zoom steps do to the
// document's zoom and pan. The workspace view feeds it sizes and events; the keys call it too.
class EditorViewport : public QObject {
    Q_OBJECT

public:
    static constexpr double minimumZoom = Viewport::minimumZoom;
    static constexpr double maximumZoom = Viewport::maximumZoom;

    explicit EditorViewport(CanvasDocument& document, QObject* parent = nullptr);

    CanvasDocument& document() const { return m_document; }

    // The workspace size in view points; (0, 0) until measured and while the canvas is empty. Every
    // change fits the canvas when a fitting zoom exists.
    QSizeF viewportSize() const { return m_viewportSize; }
    void setViewportSize(QSizeF size);

    // The zoom that fits the canvas with room for the bars around it; none for an empty canvas or a
    // workspace of 200 points or less on a side.
    std::optional<double> fitZoom() const;
    // Whether zoom or pan differ from the fitted view (and no fit adjustment is under way).
    bool showsFitButton() const;
    // Fits at once, ending a fit under way.
    void applyFitZoom(double zoom);
    // Fits when a fitting zoom exists, zoom and pan easing there (at once under reduced motion
    // and in the turn the first content arrives); otherwise nothing. Any other change of zoom or pan
    // meanwhile ends the easing where it is.
    void zoomToFit();
    // The easing of the last fit; stopped when none is under way.
    QAbstractAnimation& fitAnimation() const;
    // Zoom about the workspace centre; before the workspace is measured only the zoom changes.
    void setZoomCentered(double zoom);

    // A pan step in view points, then the pan clamp.
    void handleScroll(double dx, double dy);
    // A pinch: the platform's magnification (0 = no change) about a point of the workspace.
    void handleMagnify(double magnification, QPointF point);
    // A Ctrl-scroll step: a factor about a point of the workspace.
    void handleZoomStep(double factor, QPointF point);

Q_SIGNALS:
    void viewportSizeChanged();

private:
    void stepFit(double progress);

    CanvasDocument& m_document;
    QSizeF m_viewportSize;
    QVariantAnimation* m_fit = nullptr;
    double m_fitFromZoom = 1;
    double m_fitToZoom = 1;
    QSizeF m_fitFromPan;
    // Zoom and pan as the last step left them, to notice a change made by someone else.
    double m_fitStepZoom = 1;
    QSizeF m_fitStepPan;
    bool m_hadElements = false;
    // The start screen gave way to content in this turn of the event loop.
    bool m_arriving = false;
};

// The zoom that fits a canvas of `canvas` into a workspace of `viewport`, or none (see fitZoom).
std::optional<double> fittingZoom(bool canvasHasElements, QSizeF viewport, QSizeF canvas);

// A wheel event's pan step in view points: the pixel delta when the device gives one (touchpads),
// else the angle delta in wheel lines (120 units each) times 12 points.
QPointF wheelScrollDeltas(QPoint pixelDelta, QPoint angleDelta);
// The zoom factor of a Ctrl-scroll step of `dy` view points; never below 0.1.
double zoomStepFactor(double dy);
