#pragma once

#include "Backgrounds/LiveCanvasBackground.h"
#include "Backgrounds/PresetBackgroundView.h"
#include "Document/Document/CanvasSettings.h"
#include "Editor/Overlays/SafeAreaOverlay.h"
#include "Editor/Widgets/Canvas/LiveCanvasWindow.h"

#include <QObject>
#include <QRectF>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

class CanvasDocument;
class Preferences;
class QPainter;
class QWidget;

// What the canvas view shows besides the painted canvas itself: the preset background as it
// arrives from the render pool (a quick stand-in first, never a full render on the GUI thread),
// the live GPU frames of the look while an adjustment slider is dragged (drawn straight into a
// window over the canvas where the platform allows, else read back and painted by the view), and
// the safe-area guides
// over the canvas with their tooltip. It also tells the memory-pressure watch at how many device
// pixels per point the canvas is on screen. One per canvas view.
class CanvasBackgroundLayer : public QObject {
    Q_OBJECT

public:
    // Follows `view` (its screen's pixel ratio, tooltips over it, where it shows the canvas) and the
    // document's zoom and size; the guides follow `preferences` (none: the program's own).
    // The shared GPU renderer draws the live frames: at once when it is made already, else made off
    // the GUI thread when the background picker, which holds the adjustment sliders, opens (after
    // the view's first frame), since starting OpenGL costs a core and some 70 MiB that an editor
    // nobody drags a slider in has no use for. Until then, and without OpenGL, a drag writes the
    // document and the canvas repaints.
    CanvasBackgroundLayer(CanvasDocument& document, QWidget& view, std::function<QRectF()> canvasRect,
                          Preferences* preferences = nullptr);

    // What the canvas painter draws preset backgrounds through.
    PresetBackgroundView* presetView() { return &m_presetView; }
    const SafeAreaOverlay& safeArea() const { return m_safeArea; }
    // Whether the live frames may go straight into the window over the canvas: not while elements
    // are drawn from what lies beneath them, since those change with every frame.
    void allowLiveWindow(bool allowed);
    // While a drag is live (and until the canvas's own picture of its look arrives) the live frame
    // the canvas standing at `canvas` shows as its background; null otherwise, also while the live
    // window shows the frames.
    QImage liveFrame(const QRectF& canvas);
    // True while the view paints what the live window shows in front of its frames: the view then
    // leaves the canvas's background out.
    bool paintsLiveOverlay() const { return m_window && m_window->paintsOverlay(); }
    // The view painted a frame.
    void viewPainted();
    // Live frames that went straight to the screen.
    int liveFramesPresented() const { return m_window ? m_window->framesPresented() : 0; }
    const LiveCanvasWindow* liveWindow() const { return m_window.get(); }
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
    void startRendererWhenWanted();
    void makeRendererAside();
    void useRenderer(GLMeshRenderer* renderer);
    void followLiveFrame();

    CanvasDocument& m_document;
    QWidget& m_view;
    std::function<QRectF()> m_canvasRect;
    PresetBackgroundView m_presetView;
    // Before the live background, which presents into it until its queue has finished.
    std::unique_ptr<LiveCanvasWindow> m_window;
    bool m_liveWindowAllowed = true;
    LiveCanvasBackground m_live;
    SafeAreaOverlay m_safeArea;
    double m_pixelScale = 0;
    std::optional<std::pair<CanvasSettings, QSize>> m_liveWish;
    bool m_awaitsRenderer = false;
    bool m_painted = false;
};
