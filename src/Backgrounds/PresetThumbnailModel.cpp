/*
 * Feeds one gallery tile from a shared render cache. A lookup that misses becomes a request, and
 * its answer arrives in a callback that updates two flags and emits `changed`. No picture is kept
 * here: each paint reads the cache again, so a landed render only needs a repaint. Hovering runs a
 * separate path, a timer whose expiry renders the same preset at the canvas's size into that
 * cache.
 */
#include "Backgrounds/PresetThumbnailModel.h"

#include "Backgrounds/PresetBackground.h"

#include <QPointer>

PresetThumbnailModel::PresetThumbnailModel(const BackgroundPreset& preset, std::optional<QSizeF> canvasSize,
                                           const ViewTimerFactory& timers, BackgroundRenderCache* cache,
                                           QObject* parent)
    : QObject(parent), m_cache(cache ? *cache : BackgroundRenderCache::shared()), m_hover(timers(false)),
      m_preset(preset), m_canvasSize(canvasSize) {
    m_hover->timeout = [this] { prefetch(); };
}

PresetThumbnailModel::~PresetThumbnailModel() = default;

void PresetThumbnailModel::appear() {
    requestThumbnail(m_preset);
}

void PresetThumbnailModel::setPreset(const BackgroundPreset& preset) {
    if (preset.id == m_preset.id) {
        return;
    }
    // A render for the old preset may still be on its way. Clearing both flags lets the new preset
    // be asked for, and the late answer is told apart by its id.
    m_preset = preset;
    m_asking = false;
    m_failed = false;
    if (const BackgroundPreset* known = BackgroundPreset::presetWithID(preset.id)) {
        requestThumbnail(*known);
    }
    restartHover();
    Q_EMIT changed();
}

void PresetThumbnailModel::setCanvasSize(std::optional<QSizeF> canvasSize, double displayScale) {
    if (canvasSize == m_canvasSize && displayScale == m_displayScale) {
        return;
    }
    m_canvasSize = canvasSize;
    m_displayScale = displayScale;
    restartHover();
}

void PresetThumbnailModel::setHovered(bool hovered) {
    if (hovered == m_hovered) {
        return;
    }
    m_hovered = hovered;
    restartHover();
}

QImage PresetThumbnailModel::thumbnail() const {
    return m_cache.cachedImage(m_preset, BackgroundRenderCache::fullSizeCap, thumbnailSize());
}

QImage PresetThumbnailModel::thumbnailToPaint() {
    QImage image = thumbnail();
    // Without the m_failed test a render that gives no picture could go round for ever: its
    // `changed` repaints the tile, and that paint would ask again.
    if (image.isNull() && !m_asking && !m_failed) {
        requestThumbnail(m_preset);
    }
    return image;
}

void PresetThumbnailModel::requestThumbnail(const BackgroundPreset& preset) {
    if (!m_cache.cachedImage(preset, BackgroundRenderCache::fullSizeCap, thumbnailSize()).isNull()) {
        return;
    }
    // Set before the request goes out, so an answer delivered during the call would still have the
    // last word on both flags.
    m_asking = true;
    m_failed = false;
    QPointer<PresetThumbnailModel> self(this);
    m_cache.requestImage(preset, BackgroundRenderCache::fullSizeCap, thumbnailSize(),
                         [self, id = preset.id](const QImage& image) {
                             if (!self) {
                                 return;
                             }
                             // An answer for an earlier preset must not clear the flags of the
                             // request now running. It still counts as landed and repaints, which
                             // is harmless because the paint looks up the current preset.
                             if (id == self->m_preset.id) {
                                 self->m_asking = false;
                                 self->m_failed = image.isNull();
                             }
                             ++self->m_landed;
                             Q_EMIT self->changed();
                         });
}

void PresetThumbnailModel::restartHover() {
    // Stopping first makes each change wait the full time again: a new canvas size 100 ms into a
    // hover puts the render off by another 140 ms.
    m_hover->stop();
    if (m_hovered && m_canvasSize && BackgroundPreset::presetWithID(m_preset.id)) {
        m_hover->start(hoverMilliseconds);
    }
}

void PresetThumbnailModel::prefetch() {
    const BackgroundPreset* known = BackgroundPreset::presetWithID(m_preset.id);
    if (!m_hovered || !m_canvasSize || !known) {
        return;
    }
    // The size the canvas view will ask for, in pixels, not the canvas's points.
    m_cache.prefetch(*known, QSizeF(presetShownPixelSize(*m_canvasSize, *m_canvasSize, m_displayScale)));
}
