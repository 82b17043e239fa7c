#pragma once

#include "Backgrounds/LiveSurfaceScheduler.h"

#include <QImage>
#include <QOpenGLWidget>
#include <atomic>
#include <memory>

class BackgroundAdjustmentPreview;
class MetalMeshRenderer;
class QOpenGLShaderProgram;
class QOpenGLVertexArrayObject;
class LiveFrameRenderer;
struct MeshTexture;

// Draws a library background straight from the GPU renderer's live session, fast enough to follow
// a slider. Frames render on a serial queue of their own into one of two textures; the widget shows
// the last finished one, sampling it directly when its context shares the renderer's, else from a
// read-back picture. Requests arriving during a frame collapse into one more frame; GPU memory is
// released 2 s after the last frame. Mouse events pass through to the widgets beneath.
class LiveBackgroundSurface : public QOpenGLWidget {
    Q_OBJECT

public:
    explicit LiveBackgroundSurface(MetalMeshRenderer& renderer,
                                   const ViewTimerFactory& timers = qtViewTimers(),
                                   QWidget* parent = nullptr);
    ~LiveBackgroundSurface() override;

    void attachPreview(BackgroundAdjustmentPreview* preview);
    // The preset to show, at its size in device pixels.
    void request(const BackgroundPreset& preset, QSize pixelSize);
    // Called once when the surface gives up (a frame failed); it then draws nothing more.
    void setFailureAction(std::function<void()> action);

    // For tests and the benchmark.
    int framesPresented() const { return m_framesPresented; }
    int framesPainted() const { return m_framesPainted; }
    bool isStopped() const { return m_scheduler.isStopped(); }
    bool sharesTextures() const { return m_sharing; }
    // Resources released by the idle timer or a stop, counted on the queue.
    int releases() const { return m_releases->load(); }
    LiveSurfaceScheduler& scheduler() { return m_scheduler; }

protected:
    void initializeGL() override;
    void paintGL() override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void render(const LiveSurfaceScheduler::Request& request, std::function<void(bool)> done);
    void release();
    void drawTexture(unsigned int name);

    std::unique_ptr<LiveFrameRenderer> m_frames;
    LiveSurfaceScheduler m_scheduler;
    std::shared_ptr<MeshTexture> m_front;
    QImage m_frontImage;
    std::atomic<bool> m_sharing{false};
    bool m_initialized = false;
    int m_framesPresented = 0;
    int m_framesPainted = 0;
    // Counted on the render queue, which may outlive the widget.
    std::shared_ptr<std::atomic<int>> m_releases = std::make_shared<std::atomic<int>>(0);
    std::unique_ptr<QOpenGLShaderProgram> m_program;
    std::unique_ptr<QOpenGLVertexArrayObject> m_vertexArray;
};
