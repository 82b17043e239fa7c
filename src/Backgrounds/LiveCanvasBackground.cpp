#include "Backgrounds/LiveCanvasBackground.h"

#include "Document/Document/BackgroundAdjustmentPreview.h"
#include "Platform/FreedMemoryReturn.h"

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
        // Frames no longer on show are not needed to present again.
        [this] { releaseFrames(!m_showsFrame); }, m_timers);
    m_scheduler->onFailure = [this] {
        // Pictures from now on; the drag writes the document again.
        m_showsFrame = false;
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

void LiveCanvasBackground::setPresenter(LiveFrameRenderer::PresentFunction present) {
    if (static_cast<bool>(present) == static_cast<bool>(m_present)) {
        m_present = std::move(present);
        return;
    }
    m_present = std::move(present);
    if (m_scheduler && m_showsFrame) {
        // The frame on show is no longer where the canvas looks for it.
        m_frame = QImage();
        m_scheduler->renderAgain();
    }
}

void LiveCanvasBackground::presentAgain() {
    if (m_frames && m_present && m_showsFrame) {
        m_frames->presentLast(m_present);
    }
}

void LiveCanvasBackground::show(const BackgroundPreset& preset, QSize pixelSize) {
    if (!m_scheduler) {
        return;
    }
    // Without a live drag only the wish is kept, for when one starts.
    m_scheduler->setVisible(m_preview.isActive() || m_showsFrame);
    m_scheduler->request(preset, pixelSize);
}

void LiveCanvasBackground::pictureArrived() {
    if (!m_preview.isActive() && m_showsFrame) {
        m_showsFrame = false;
        m_frame = QImage();
        if (m_scheduler && !m_scheduler->isRendering()) {
            // The drag is over: its textures wait only for the next one.
            releaseFrames(true);
        }
        Q_EMIT frameChanged();
    }
}

void LiveCanvasBackground::releaseFrames(bool withFrames) {
    // The driver frees the textures on its own threads, into heaps the allocator would keep.
    auto returned = std::make_shared<FreedMemoryReturn>();
    m_frames->release([returned]() mutable { returned.reset(); }, withFrames);
}

void LiveCanvasBackground::render(const LiveSurfaceScheduler::Request& request,
                                  std::function<void(bool)> done) {
    std::weak_ptr<bool> alive = m_alive;
    const bool direct = presentsDirectly();
    m_frames->render(
        request, !direct,
        [this, alive, done, direct](const LiveFrameRenderer::Frame& frame) {
            const bool rendered = frame.texture != nullptr && (direct || !frame.picture.isNull());
            // A frame that lands after the canvas's own picture took over is not shown, nor one
            // made for the way the canvas no longer shows frames.
            if (alive.lock() && rendered && direct == presentsDirectly() &&
                (m_preview.isActive() || m_showsFrame)) {
                // Presented frames change nothing the canvas paints, once one is on show.
                const bool changed = !direct || !m_showsFrame;
                m_showsFrame = true;
                m_frame = frame.picture;
                if (changed) {
                    Q_EMIT frameChanged();
                }
            }
            done(rendered);
        },
        direct ? m_present : LiveFrameRenderer::PresentFunction());
}
