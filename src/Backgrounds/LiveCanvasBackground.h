#pragma once

#include "Backgrounds/LiveFrameRenderer.h"
#include "Backgrounds/LiveSurfaceScheduler.h"

#include <QImage>
#include <QObject>
#include <QSize>
#include <memory>

class BackgroundAdjustmentPreview;

// The editor canvas's live background: while an adjustment slider is dragged, the canvas shows
// frames of the previewed look rendered on the GPU, instead of writing the document on every move
// (it counts as a live surface of the document's preview). With a presenter each frame goes
// straight to the screen from the GL thread; without one it is read back for the canvas to paint.
// After the drag the last frame stays until the canvas's own finished picture of the new look
// arrives. Without a GL renderer (until one is given), or once a frame has failed, it does nothing
// and the drag writes the document as usual. Main thread.
class LiveCanvasBackground : public QObject {
    Q_OBJECT

public:
    // `renderer` null: not live until setRenderer gives one.
    LiveCanvasBackground(BackgroundAdjustmentPreview& preview, GLMeshRenderer* renderer,
                         const ViewTimerFactory& timers = qtViewTimers(), QObject* parent = nullptr);
    ~LiveCanvasBackground() override;

    // Goes live with `renderer` when it had none; a second renderer, or null, changes nothing.
    void setRenderer(GLMeshRenderer* renderer);

    // The canvas's preset and its size on screen in device pixels.
    void show(const BackgroundPreset& preset, QSize pixelSize);
    // Frames go to the screen through `present` (on the GL thread) instead of being read back;
    // an empty one reads them back again. A frame on show is made again the new way.
    void setPresenter(LiveFrameRenderer::PresentFunction present);
    bool presentsDirectly() const { return static_cast<bool>(m_present); }
    // Presents the last frame again through the presenter (its window needs drawing).
    void presentAgain();
    // A live frame stands in for the canvas's own background.
    bool showsFrame() const { return m_showsFrame; }
    // That frame read back, for the canvas to paint; null when it paints its own or a presenter
    // shows the frame.
    QImage frame() const { return m_frame; }
    // The canvas's own picture of the look arrived: the held frame is no longer needed.
    void pictureArrived();
    bool isAvailable() const { return m_scheduler != nullptr; }
    // The frame on show is the look at rest, rendered in full, and no other frame is under way.
    bool showsLookAtRest() const {
        return m_scheduler && !m_scheduler->isRendering() && m_scheduler->completed() &&
               !m_scheduler->completed()->quick;
    }
    // What the frames cost so far (none before a renderer is given).
    LiveFrameRenderer::Timings timings() const {
        return m_frames ? m_frames->timings() : LiveFrameRenderer::Timings();
    }

Q_SIGNALS:
    // showsFrame() or frame() changed: repaint.
    void frameChanged();

private:
    void render(const LiveSurfaceScheduler::Request& request, std::function<void(bool)> done);
    // Lets the frames' GPU resources go (with the finished frames too when none is on show).
    void releaseFrames(bool withFrames);
    void previewChanged();

    BackgroundAdjustmentPreview& m_preview;
    ViewTimerFactory m_timers;
    std::unique_ptr<LiveFrameRenderer> m_frames;
    std::unique_ptr<LiveSurfaceScheduler> m_scheduler;
    LiveFrameRenderer::PresentFunction m_present;
    bool m_showsFrame = false;
    QImage m_frame;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
