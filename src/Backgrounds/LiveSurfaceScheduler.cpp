/*
 * Keeps the newest wish and starts a frame for it when the surface is visible, not stopped, has no
 * frame in flight and has not just completed an equal one. Requests, publications, visibility and
 * the sharpening timer change that state and then call renderIfNeeded. The answer comes back
 * through finished, which records the frame and tries again; when nothing follows, the timers
 * start.
 */
#include "Backgrounds/LiveSurfaceScheduler.h"

#include "Backgrounds/AdjustmentPreviewSession.h"
#include "Document/Document/BackgroundAdjustmentPreview.h"

#include <utility>

LiveSurfaceScheduler::LiveSurfaceScheduler(RenderFunction render, std::function<void()> releaseResources,
                                           const ViewTimerFactory& timers, QObject* parent)
    : QObject(parent), m_render(std::move(render)), m_release(std::move(releaseResources)),
      m_idle(timers(false)), m_sharpen(timers(false)) {
    m_idle->timeout = [this] { m_release(); };
    m_sharpen->timeout = [this] {
        if (m_latest) {
            // Clearing the flag makes the wish differ from the completed quick frame, so the same
            // look renders again.
            m_latest->quick = false;
            renderIfNeeded();
        }
    };
}

LiveSurfaceScheduler::~LiveSurfaceScheduler() {
    *m_alive = false;
    attachPreview(nullptr);
}

// Each attachment adds one to the preview's count and its detaching takes it off, so the preview
// must outlive the attachment. The current value is taken at once, to join a drag already under
// way.
void LiveSurfaceScheduler::attachPreview(BackgroundAdjustmentPreview* preview) {
    if (preview == m_preview) {
        return;
    }
    disconnect(m_subscription);
    if (m_preview) {
        --m_preview->surfaceCount;
    }
    m_preview = preview;
    if (m_preview) {
        ++m_preview->surfaceCount;
        m_subscription = connect(m_preview, &BackgroundAdjustmentPreview::changes, this,
                                 &LiveSurfaceScheduler::publication);
        publication(m_preview->current());
    }
}

void LiveSurfaceScheduler::request(const BackgroundPreset& preset, QSize size) {
    std::optional<BackgroundPreset> previewed = m_preview ? previewedPreset(*m_preview) : std::nullopt;
    m_latest = Request{previewed.value_or(preset), size, previewed.has_value()};
    renderIfNeeded();
}

void LiveSurfaceScheduler::publication(const QVariant& value) {
    const std::optional<BackgroundPreset> preset = presetFromPreview(value);
    // Before the first request no size is known, so there is nothing to update.
    if (!preset || !m_latest) {
        return;
    }
    m_latest->preset = *preset;
    m_latest->quick = m_preview->isActive();
    renderIfNeeded();
}

void LiveSurfaceScheduler::setVisible(bool visible) {
    m_visible = visible;
    renderIfNeeded();
}

void LiveSurfaceScheduler::stop() {
    attachPreview(nullptr);
    m_stopped = true;
    m_latest.reset();
    m_idle->stop();
    m_sharpen->stop();
    m_release();
}

void LiveSurfaceScheduler::renderAgain() {
    m_completed.reset();
    // A frame in flight is made the old way: it does not count as shown either.
    m_inFlightStale = m_rendering;
    renderIfNeeded();
}

void LiveSurfaceScheduler::renderIfNeeded() {
    if (m_stopped || m_rendering || !m_visible || !m_latest) {
        return;
    }
    if (m_completed && *m_completed == *m_latest) {
        return;
    }
    // Set before the call, since the answer clears it.
    m_rendering = true;
    m_idle->stop();
    m_sharpen->stop();
    // A copy, because the wish may change during the frame and `m_completed` must hold what was
    // really rendered.
    const Request request = *m_latest;
    std::weak_ptr<bool> alive = m_alive;
    m_render(request, [this, alive, request](bool presented) {
        if (alive.lock()) {
            finished(request, presented);
        }
    });
}

void LiveSurfaceScheduler::finished(const Request& request, bool presented) {
    if (m_stopped) {
        return;
    }
    m_rendering = false;
    if (!presented) {
        // Stopping first detaches the preview, so its surface count is already lowered when
        // onFailure runs.
        stop();
        if (onFailure) {
            onFailure();
        }
        return;
    }
    if (std::exchange(m_inFlightStale, false)) {
        m_completed.reset();
    } else {
        m_completed = request;
    }
    // If looks B and C arrive while A renders, only C is started here.
    renderIfNeeded();
    if (!m_rendering) {
        // After a quick frame the full one starts at 150 ms, which stops this timer; the 2000 ms
        // then count from the full frame's end.
        m_idle->start(idleReleaseMilliseconds);
        if (m_completed && m_completed->quick) {
            m_sharpen->start(sharpenMilliseconds);
        }
    }
}
