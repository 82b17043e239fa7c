#pragma once

#include "Backgrounds/BackgroundPreset.h"
#include "Backgrounds/BackgroundPreviewRenderer.h"
#include "Backgrounds/BackgroundRenderCache.h"
#include "Platform/ViewTimer.h"

#include <QImage>
#include <QObject>
#include <QSize>
#include <QSizeF>
#include <memory>
#include <optional>

// How a view of one library background gets its picture. It shows the live GPU surface where that
// is allowed and works, else pictures: the cached one at the size it settled on, a synchronous
// render for off-screen renders, the last frame of the same preset while a new one renders, or a
// small render on the spot. A new preset or adjustment renders at once; a new size of the same
// preset waits until the size has been still for 0.18 s, unless that size is cached. Main thread.
class PresetBackgroundModel : public QObject {
    Q_OBJECT

public:
    enum class Presentation { live, pictures };
    enum class PictureSource { cached, synchronous, previewFrame, placeholder };
    struct Picture {
        QImage image;
        PictureSource source = PictureSource::placeholder;
    };

    static constexpr int debounceMilliseconds = 180;
    static constexpr double placeholderCap = 320;

    // Full pictures come from `cache` (none: the shared one) unless a `loader` is given.
    explicit PresetBackgroundModel(const ViewTimerFactory& timers = qtViewTimers(),
                                   BackgroundRenderCache* cache = nullptr,
                                   BackgroundPreviewRenderer::Loader loader = {}, QObject* parent = nullptr);
    ~PresetBackgroundModel() override;

    // The view's inputs; each change re-evaluates the view.
    void setPreset(const BackgroundPreset& preset);
    // `renderSize` absent: the size itself.
    void setSize(QSizeF size, std::optional<QSizeF> renderSize = std::nullopt);
    void setDisplayScale(double scale);
    // All of a painter's inputs at once, so that a new preset at a new size is one request.
    void show(const BackgroundPreset& preset, QSizeF size, QSizeF renderSize, double scale);
    void setRendersSynchronously(bool value);
    void setUsesLiveBackground(bool value);
    void setHasLiveRenderer(bool value);
    // The live surface gave up: pictures from now on, for good.
    void reportLiveFailure();

    const BackgroundPreset& preset() const { return m_preset; }
    QSizeF size() const { return m_size; }
    Presentation presentation() const;
    bool liveRenderingFailed() const { return m_liveFailed; }
    // The live surface's drawable size: the frame in device pixels, capped at 4096.
    QSize livePixelSize() const;
    // The picture size asked for (presetShownPixelSize): a whole multiple of the render size, or
    // for a frame shown smaller than that a fraction just large enough; capped at 4096.
    QSize targetPixelSize() const;
    // The settled size while it belongs to the shown preset, else the target.
    QSize shownPixelSize() const;
    // What the pictures presentation draws now; may render on the calling thread.
    Picture picture() const;
    // True while a size change waits for the size to be still.
    bool isWaiting() const { return m_debounce->isActive(); }

Q_SIGNALS:
    // Something the view draws changed.
    void changed();
    // A full picture arrived (a subset of changed()).
    void pictureDelivered();

private:
    struct Request {
        QString id;
        QSize size;
        bool operator==(const Request&) const = default;
    };
    void update();
    void commit(const Request& request);

    BackgroundRenderCache& m_cache;
    BackgroundPreviewRenderer m_preview;
    std::unique_ptr<ViewTimer> m_debounce;
    BackgroundPreset m_preset;
    QSizeF m_size{1, 1};
    std::optional<QSizeF> m_renderSize;
    double m_displayScale = 1;
    bool m_synchronous = false;
    bool m_usesLive = false;
    bool m_hasLiveRenderer = false;
    bool m_liveFailed = false;
    std::optional<Request> m_settled;
    std::optional<Request> m_task;
};
