#pragma once

#include "Backgrounds/LiveSurfaceScheduler.h"

#include <QImage>
#include <QWidget>
#include <atomic>
#include <memory>

class BackgroundAdjustmentPreview;
class GLPresentWindow;
class GLMeshRenderer;
class LiveFrameRenderer;
struct MeshTexture;

// Draws a library background straight from the GPU renderer's live session, fast enough to follow
// a slider. Frames render on a serial queue of their own; where the renderer's context can draw
// into windows, the renderer's GL thread puts each finished frame into a native child window of
// this widget and swaps it there, so that neither a read-back nor the main thread stands between a
// frame and the screen; elsewhere the frame is read back and painted. Requests arriving during a
// frame collapse into one more frame; GPU memory is released 2 s after the last frame. Mouse
// events pass through to the widgets beneath.
class LiveBackgroundSurface : public QWidget {
    Q_OBJECT

public:
    explicit LiveBackgroundSurface(GLMeshRenderer& renderer, const ViewTimerFactory& timers = qtViewTimers(),
                                   QWidget* parent = nullptr);
    ~LiveBackgroundSurface() override;

    void attachPreview(BackgroundAdjustmentPreview* preview);
    // The preset to show, at its size in device pixels.
    void request(const BackgroundPreset& preset, QSize pixelSize);
    // Called once when the surface gives up (a frame failed); it then draws nothing more.
    void setFailureAction(std::function<void()> action);
    // What the surface shows, at its size in device pixels; null before the first frame.
    QImage grabFramebuffer();

    // For tests and the benchmark.
    int framesPresented() const { return m_framesPresented; }
    int framesPainted() const { return m_framesPainted->load(); }
    bool isStopped() const { return m_scheduler.isStopped(); }
    // Frames go to the screen from the GL thread, without a read-back.
    bool presentsDirectly() const { return m_window != nullptr; }
    // Resources released by the idle timer or a stop, counted on the queue.
    int releases() const { return m_releases->load(); }
    LiveSurfaceScheduler& scheduler() { return m_scheduler; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void render(const LiveSurfaceScheduler::Request& request, std::function<void(bool)> done);
    void release();
    void presentAgain();

    std::unique_ptr<LiveFrameRenderer> m_frames;
    LiveSurfaceScheduler m_scheduler;
    // The native window frames are drawn into, and the widget holding it; none: frames are read
    // back and painted.
    GLPresentWindow* m_window = nullptr;
    QWidget* m_container = nullptr;
    std::shared_ptr<MeshTexture> m_front;
    QImage m_frontImage;
    int m_framesPresented = 0;
    // Counted where the frames are drawn: the GL thread or this widget.
    std::shared_ptr<std::atomic<int>> m_framesPainted = std::make_shared<std::atomic<int>>(0);
    // Counted on the render queue, which may outlive the widget.
    std::shared_ptr<std::atomic<int>> m_releases = std::make_shared<std::atomic<int>>(0);
};
