#include "Backgrounds/LiveCanvasBackground.h"

#include "Document/Document/BackgroundAdjustmentPreview.h"

LiveCanvasBackground::LiveCanvasBackground(BackgroundAdjustmentPreview& preview, GLMeshRenderer* renderer,
                                           const ViewTimerFactory& timers, QObject* parent)
    : QObject(parent), m_preview(preview), m_timers(timers) {
    setRenderer(renderer);
}

void LiveCanvasBackground::setRenderer(GLMeshRenderer* renderer) {
    if (!renderer || m_scheduler) {
        return;
    }
    m_frames = std::make_unique<LiveFrameRenderer>(*renderer);
    m_scheduler = std::make_unique<LiveSurfaceScheduler>(
        [this](const LiveSurfaceScheduler::Request& request, std::function<void(bool)> done) {
            render(request, std::move(done));
        },
        [this] { m_frames->release(); }, m_timers);
    m_scheduler->onFailure = [this] {
        // Pictures from now on; the drag writes the document again.
        m_frame = QImage();
        Q_EMIT frameChanged();
    };
    m_scheduler->attachPreview(&m_preview);
    // Frames render only while a drag is live, or to finish one.
    connect(&m_preview, &BackgroundAdjustmentPreview::changes, this, [this] {
        if (m_scheduler && m_preview.isActive())
            m_scheduler->setVisible(true);
    });
}

LiveCanvasBackground::~LiveCanvasBackground() {
    *m_alive = false;
    if (m_scheduler) {
        m_scheduler->stop();
    }
}

void LiveCanvasBackground::show(const BackgroundPreset& preset, QSize pixelSize) {
    if (!m_scheduler) {
        return;
    }
    // Without a live drag only the wish is kept, for when one starts.
    m_scheduler->setVisible(m_preview.isActive() || !m_frame.isNull());
    m_scheduler->request(preset, pixelSize);
}

void LiveCanvasBackground::pictureArrived() {
    if (!m_preview.isActive() && !m_frame.isNull()) {
        m_frame = QImage();
        Q_EMIT frameChanged();
    }
}

void LiveCanvasBackground::render(const LiveSurfaceScheduler::Request& request,
                                  std::function<void(bool)> done) {
    std::weak_ptr<bool> alive = m_alive;
    m_frames->render(request, true, [this, alive, done](const LiveFrameRenderer::Frame& frame) {
        const bool presented = frame.texture != nullptr && !frame.picture.isNull();
        // A frame that lands after the canvas's own picture took over is not shown.
        if (alive.lock() && presented && (m_preview.isActive() || !m_frame.isNull())) {
            m_frame = frame.picture;
            Q_EMIT frameChanged();
        }
        done(presented);
    });
}
