#pragma once

#include "Backgrounds/LiveCanvasBackground.h"
#include "Backgrounds/PresetBackgroundView.h"
#include "Document/Document/CanvasSettings.h"
#include "Editor/Overlays/SafeAreaOverlay.h"

#include <QObject>
#include <QRectF>
#include <functional>
#include <optional>
#include <utility>

class CanvasDocument;
class Preferences;
class QPainter;
class QWidget;

// What the canvas view shows besides the painted canvas itself: the preset background as it
// arrives from the render pool (a quick stand-in first, never a full render on the GUI thread),
// the live GPU frames of the look while an adjustment slider is dragged, and the safe-area guides
// over the canvas with their tooltip. It also tells the memory-pressure watch at how many device
// pixels per point the canvas is on screen. One per canvas view.
class CanvasBackgroundLayer : public QObject {
    Q_OBJECT

public:
    // Follows `view` (its screen's pixel ratio, tooltips over it, where it shows the canvas) and the
    // document's zoom and size; the guides follow `preferences` (none: the program's own).
    // The shared GPU renderer draws the live frames: at once when it is made already, else once
    // the view has painted its first frame, made off the GUI thread, since starting OpenGL costs a
    // core and tens of megabytes that the first frame has no use for. Until then, and without
    // OpenGL, a drag writes the document and the canvas repaints.
    CanvasBackgroundLayer(CanvasDocument& document, QWidget& view, std::function<QRectF()> canvasRect,
                          Preferences* preferences = nullptr);

    // What the canvas painter draws preset backgrounds through.
    PresetBackgroundView* presetView() { return &m_presetView; }
    const SafeAreaOverlay& safeArea() const { return m_safeArea; }
    // While a drag is live (and until the canvas's own picture of its look arrives) the live frame
    // the canvas standing at `canvas` shows as its background; null otherwise.
    QImage liveFrame(const QRectF& canvas);
    // Draws `frame` as the background of the canvas standing at `canvas`, clipped to its corners.
    void paintLiveFrame(QPainter& painter, const QRectF& canvas, const QImage& frame) const;
    const LiveCanvasBackground& live() const { return m_live; }
    // The guides over the canvas standing at `canvas` in the view.
    void paintOver(QPainter& painter, const QRectF& canvas) const;
    // The device pixels per canvas point last handed to the memory-pressure watch.
    double pixelScale() const { return m_pixelScale; }

Q_SIGNALS:
    // A finished background picture or a live frame arrived: what was painted of the canvas is
    // out of date.
    void backgroundChanged();
    // Only what lies over the canvas changed: repaint.
    void overlayChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void follow();
    void makeRendererAside();

    CanvasDocument& m_document;
    QWidget& m_view;
    std::function<QRectF()> m_canvasRect;
    PresetBackgroundView m_presetView;
    LiveCanvasBackground m_live;
    SafeAreaOverlay m_safeArea;
    double m_pixelScale = 0;
    std::optional<std::pair<CanvasSettings, QSize>> m_liveWish;
    bool m_awaitsRenderer = false;
};
