#pragma once

#include "Backgrounds/LiveFrameRenderer.h"

#include <QImage>
#include <QObject>
#include <QRectF>
#include <QSize>
#include <atomic>
#include <functional>
#include <memory>

class GLMeshRenderer;
class GLPresentWindow;
class QWidget;

// The native window the editor canvas's live background frames are drawn into from the renderer's
// GL thread, so that a slider drag costs neither a read-back nor a repaint of the view per frame.
// While a live frame stands in for the background, the window covers the canvas's part of the view
// and draws each frame beneath one picture of all that lies in front of the background there: the
// elements, the overlays and rim, the backdrop around the rounded corners and any panel floating
// over the canvas. That picture is made again only when the view or such a panel repaints, with
// the view painting a hole where the background goes (paintsOverlay()). Main thread; the
// presenter runs on the GL thread.
class LiveCanvasWindow : public QObject {
    Q_OBJECT

public:
    // Null where the renderer's context cannot draw into the platform's windows.
    static std::unique_ptr<LiveCanvasWindow> make(GLMeshRenderer& renderer, QWidget& view,
                                                  std::function<QRectF()> canvasRect);
    ~LiveCanvasWindow() override;

    // Draws a finished frame into the window (nothing while the window is not on show).
    LiveFrameRenderer::PresentFunction presenter() const;
    // Called when the window needs the last frame drawn again: it was exposed, or what lies in
    // front of the background changed.
    std::function<void()> onNeedsFrame;

    // Whether a live frame of `framePixelSize` stands in for the canvas's background: the window
    // comes with the view's next paint and goes after the first paint without it.
    void setActive(bool active, QSize framePixelSize);
    // The view painted: what lies in front of the background may have changed.
    void viewPainted();
    // True while the view paints the picture of what lies in front of the background.
    bool paintsOverlay() const { return m_paintingOverlay; }
    bool isShown() const;
    // Frames that reached the screen, counted on the GL thread.
    int framesPresented() const { return m_presented->load(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    LiveCanvasWindow(GLMeshRenderer& renderer, QWidget& view, std::function<QRectF()> canvasRect);
    void watchPanels();
    void scheduleOverlay();
    void makeOverlay();
    void hide();

    GLMeshRenderer& m_renderer;
    QWidget& m_view;
    std::function<QRectF()> m_canvasRect;
    GLPresentWindow* m_window = nullptr;
    QWidget* m_container = nullptr;
    bool m_active = false;
    QSize m_framePixelSize;
    bool m_paintingOverlay = false;
    bool m_overlayPending = false;
    std::shared_ptr<std::atomic<int>> m_presented = std::make_shared<std::atomic<int>>(0);
};
