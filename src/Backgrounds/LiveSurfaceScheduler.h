#pragma once

#include "Backgrounds/BackgroundPreset.h"
#include "Platform/ViewTimer.h"

#include <QMetaObject>
#include <QObject>
#include <QSize>
#include <functional>
#include <memory>
#include <optional>

class BackgroundAdjustmentPreview;

// Decides when a live background surface renders: at most one frame in flight; requests and
// preview publications that arrive meanwhile only replace the newest wish, and exactly one more
// frame follows for it (none when it equals the frame just shown). While the document's preview is
// live (a slider drag) frames are quick ones, which the surface may render smaller; once the look
// has rested for a moment it renders again in full. The GPU resources are released 2 s after the
// last frame, and at once when the surface stops. A frame that fails stops the
// surface for good and reports the failure once. The frames themselves run elsewhere (the
// renderer's thread); this part lives on the main thread.
class LiveSurfaceScheduler : public QObject {
    Q_OBJECT

public:
    struct Request {
        BackgroundPreset preset;
        QSize size;
        // A frame of a look that is changing quickly: speed matters more than sharpness.
        bool quick = false;
        // Presets compare by id, so adjusted looks differ by their adjusted ids.
        bool operator==(const Request& other) const {
            return preset.id == other.preset.id && size == other.size && quick == other.quick;
        }
    };
    // Starts a frame; `done` (true when it was shown) must come back on the main thread.
    using RenderFunction = std::function<void(const Request&, std::function<void(bool presented)> done)>;
    static constexpr int idleReleaseMilliseconds = 2000;
    // How long a quick frame's look rests before it renders again in full.
    static constexpr int sharpenMilliseconds = 150;

    LiveSurfaceScheduler(RenderFunction render, std::function<void()> releaseResources,
                         const ViewTimerFactory& timers = qtViewTimers(), QObject* parent = nullptr);
    ~LiveSurfaceScheduler() override;

    // Registers with the document's preview (counted as a live surface) and follows what it
    // publishes; null detaches.
    void attachPreview(BackgroundAdjustmentPreview* preview);
    // The preset to show at the size in pixels. While the preview is active its look wins.
    void request(const BackgroundPreset& preset, QSize size);
    // Nothing renders until the surface can show it.
    void setVisible(bool visible);
    void stop();
    // Renders the newest wish again even when it equals the frame shown (it is shown another way).
    void renderAgain();
    std::function<void()> onFailure;

    bool isStopped() const { return m_stopped; }
    bool isRendering() const { return m_rendering; }
    const std::optional<Request>& completed() const { return m_completed; }

private:
    void renderIfNeeded();
    void finished(const Request& request, bool presented);
    void publication(const QVariant& value);

    RenderFunction m_render;
    std::function<void()> m_release;
    std::unique_ptr<ViewTimer> m_idle;
    std::unique_ptr<ViewTimer> m_sharpen;
    BackgroundAdjustmentPreview* m_preview = nullptr;
    QMetaObject::Connection m_subscription;
    std::optional<Request> m_latest;
    std::optional<Request> m_completed;
    bool m_rendering = false;
    bool m_inFlightStale = false;
    bool m_stopped = false;
    bool m_visible = false;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
