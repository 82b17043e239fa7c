/*
 * Turns a view's inputs into either the live presentation or a picture request. The setters store
 * their input and run update(), which compares the wanted id and pixel size with m_task, then
 * commits at once or starts the debounce timer. commit() records the request in m_settled and
 * hands it to m_preview, whose frames come back as changed() and pictureDelivered(). picture()
 * reads that state on its own, so it can return something before the requested frame has arrived.
 */
#include "Backgrounds/PresetBackgroundModel.h"

#include "Backgrounds/PresetBackground.h"

// The cache is held by reference, so one passed in must outlive the model.
PresetBackgroundModel::PresetBackgroundModel(const ViewTimerFactory& timers, BackgroundRenderCache* cache,
                                             BackgroundPreviewRenderer::Loader loader, QObject* parent)
    : QObject(parent), m_cache(cache ? *cache : BackgroundRenderCache::shared()),
      m_preview(loader ? std::move(loader)
                       : [this](const BackgroundPreset& preset, QSizeF size,
                                std::function<void(const QImage&)> done) {
                             m_cache.requestImage(preset, BackgroundRenderCache::fullSizeCap, size,
                                                  std::move(done));
                         }),
      m_debounce(timers(false)) {
    // The request is read when the timer fires, so of several sizes in a row only the latest is
    // committed.
    m_debounce->timeout = [this] {
        if (m_task) {
            commit(*m_task);
        }
    };
    connect(&m_preview, &BackgroundPreviewRenderer::frameChanged, this, &PresetBackgroundModel::changed);
    connect(&m_preview, &BackgroundPreviewRenderer::frameChanged, this,
            &PresetBackgroundModel::pictureDelivered);
}

PresetBackgroundModel::~PresetBackgroundModel() = default;

void PresetBackgroundModel::setPreset(const BackgroundPreset& preset) {
    m_preset = preset;
    update();
}

void PresetBackgroundModel::setSize(QSizeF size, std::optional<QSizeF> renderSize) {
    m_size = size;
    m_renderSize = renderSize;
    update();
}

void PresetBackgroundModel::setDisplayScale(double scale) {
    m_displayScale = scale;
    update();
}

void PresetBackgroundModel::show(const BackgroundPreset& preset, QSizeF size, QSizeF renderSize,
                                 double scale) {
    // Presets are compared by id alone; applyingAdjustments() puts the changed values into the id,
    // so a new adjustment still gets through.
    if (preset.id == m_preset.id && size == m_size && m_renderSize == renderSize && scale == m_displayScale) {
        return;
    }
    m_preset = preset;
    m_size = size;
    m_renderSize = renderSize;
    m_displayScale = scale;
    update();
}

void PresetBackgroundModel::setRendersSynchronously(bool value) {
    m_synchronous = value;
    update();
}

void PresetBackgroundModel::setUsesLiveBackground(bool value) {
    m_usesLive = value;
    update();
}

void PresetBackgroundModel::setHasLiveRenderer(bool value) {
    m_hasLiveRenderer = value;
    update();
}

void PresetBackgroundModel::reportLiveFailure() {
    m_liveFailed = true;
    update();
}

PresetBackgroundModel::Presentation PresetBackgroundModel::presentation() const {
    return m_usesLive && !m_synchronous && !m_liveFailed && m_hasLiveRenderer ? Presentation::live
                                                                              : Presentation::pictures;
}

QSize PresetBackgroundModel::livePixelSize() const {
    const BackgroundRenderCache::Key key = BackgroundRenderCache::makeKey(
        QString(), BackgroundRenderCache::fullSizeCap, m_size * m_displayScale);
    return QSize(key.width, key.height);
}

QSize PresetBackgroundModel::targetPixelSize() const {
    return presetShownPixelSize(m_size, m_renderSize.value_or(m_size), m_displayScale);
}

QSize PresetBackgroundModel::shownPixelSize() const {
    // While a new size waits, the old settled size stays in use, so its cached picture can go on
    // being drawn during a resize.
    if (!m_synchronous && m_settled && m_settled->id == m_preset.id) {
        return m_settled->size;
    }
    return targetPixelSize();
}

PresetBackgroundModel::Picture PresetBackgroundModel::picture() const {
    const QSizeF shown = shownPixelSize();
    const double cap = BackgroundRenderCache::fullSizeCap;
    if (QImage cached = m_cache.cachedImage(m_preset, cap, shown); !cached.isNull()) {
        return {cached, PictureSource::cached};
    }
    if (m_synchronous) {
        return {m_cache.image(m_preset, cap, shown), PictureSource::synchronous};
    }
    if (std::optional<QImage> frame = m_preview.frameMatching(m_preset); frame && !frame->isNull()) {
        return {*frame, PictureSource::previewFrame};
    }
    // An adjusted preset with no frame of its own look yet renders in full: a small picture of
    // it would flash blurred while the user works on it.
    const bool adjusted = m_preset.id.contains(QLatin1Char('|'));
    return {m_cache.image(m_preset, adjusted ? cap : placeholderCap, shown), PictureSource::placeholder};
}

void PresetBackgroundModel::update() {
    if (presentation() == Presentation::live) {
        // Dropping m_task makes the next update() for pictures a new request, even at the same id
        // and size.
        m_debounce->stop();
        m_task.reset();
        Q_EMIT changed();
        return;
    }
    const Request key{m_preset.id, targetPixelSize()};
    // m_task also stays set after its commit. Repeating the same request therefore neither
    // restarts a running wait nor asks for the picture again.
    if (m_task && *m_task == key) {
        Q_EMIT changed();
        return;
    }
    m_debounce->stop();
    m_task = key;
    const bool sameSize = m_settled && m_settled->size == key.size;
    const bool cached = !m_cache.cachedImage(m_preset, BackgroundRenderCache::fullSizeCap, key.size).isNull();
    // With A settled at 1000 × 500, A at an uncached 1200 × 600 waits, while B at any size goes at
    // once. Returning to 1000 × 500 during the wait also commits at once, the timer having been
    // stopped above.
    if (!m_settled || m_settled->id != key.id || sameSize || cached) {
        commit(key);
    } else {
        m_debounce->start(debounceMilliseconds);
    }
    Q_EMIT changed();
}

void PresetBackgroundModel::commit(const Request& request) {
    // Set before the request, so that a frame delivered during the call already finds the new size
    // in shownPixelSize().
    m_settled = request;
    m_preview.request(m_preset, QSizeF(request.size));
    Q_EMIT changed();
}
