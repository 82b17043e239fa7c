#pragma once

#include "Chromafold/GL/MeshTexture.h"

#include <QImage>
#include <QRectF>
#include <QWindow>
#include <functional>
#include <mutex>

// A native window that the renderer's GL thread draws finished textures into and swaps itself,
// so that a frame reaches the screen without the application's main thread: no read-back, no
// re-upload, no composition of the whole top-level window. The window is made, placed and shown on
// the main thread (inside a widget through QWidget::createWindowContainer); present() and grab()
// run inside a job of the renderer's GL thread, and draw nothing while the window has no native
// surface or is not exposed. It takes no input: clicks reach what lies beneath.
//
// A window may show a part of the texture only, and a picture over it: what lies in front of the
// texture on screen (premultiplied, transparent where the texture shows), so that a frame needs no
// composition of the widgets around it.
class GLPresentWindow : public QWindow {
public:
    GLPresentWindow();
    ~GLPresentWindow() override;

    // Whether windows of this kind can be drawn by the renderer of `contextApi` (its device's api)
    // on this platform.
    static bool canPresent(const QString& contextApi);

    // GL thread: draws the texture stretched over the window (its first row at the top) and swaps.
    // False when nothing could be drawn.
    bool present(const MeshTexture& texture);
    // GL thread: what present() would show, read back instead of swapped; null when nothing could
    // be drawn.
    QImage grab(const MeshTexture& texture);
    // GL thread: frees the window's GL objects; the next present makes them again.
    void releaseGL();
    // GL thread: lets go of what only a window on show needs, its program kept: the context leaves
    // the window (the driver frees its buffers) and the picture over the frame goes from the GPU,
    // so none shows until setOverlay gives one again.
    void rest();
    // Any thread: the part of the texture shown, in fractions of its sides (all of it by default).
    void setSourceRect(const QRectF& fractions);
    // Any thread: the picture drawn over the texture, stretched over the window (null: none). It is
    // copied to the GPU at the next present.
    void setOverlay(const QImage& picture);

    // Main thread: the window was exposed or resized and shows nothing valid until drawn again.
    std::function<void()> onNeedsFrame;
    // Runs a job on the GL thread and waits for it: the context lets go of the window there before
    // its native surface goes. Set before the window is shown.
    std::function<void(const std::function<void()>&)> runOnGLThread;

protected:
    bool event(QEvent* event) override;
    void exposeEvent(QExposeEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    bool draw(const MeshTexture& texture, QImage* readBack);
    bool makeProgram();
    void uploadOverlay();
    void followSurface();
    // GL thread: the context goes back to its own surface if it is current on this window.
    void leave();
    // GL thread, with m_mutex held.
    void deleteOverlayTexture();

    // Held while the GL thread draws, and by the main thread before the native surface goes.
    std::mutex m_mutex;
    bool m_drawable = false;
    bool m_hasSurface = false;
    QSize m_pixelSize;
    // The renderer's own surface, which the context returns to.
    QSurface* m_contextSurface = nullptr;
    QRectF m_source{0, 0, 1, 1};
    QImage m_overlay;
    bool m_overlayChanged = false;
    unsigned int m_program = 0;
    unsigned int m_vertexArray = 0;
    unsigned int m_overlayTexture = 0;
    bool m_hasOverlayTexture = false;
};
