#include "Backgrounds/PresetBackgroundView.h"

#include "Backgrounds/BackgroundRenderCache.h"
#include "Backgrounds/PresetBackground.h"

PresetBackgroundView::PresetBackgroundView(BackgroundPreviewRenderer::Loader loader, QObject* parent)
    : QObject(parent), m_preview(std::move(loader)) {
    m_settle.setSingleShot(true);
    m_settle.setInterval(settleDelay);
    connect(&m_settle, &QTimer::timeout, this, [this] {
        if (m_waitingPreset && m_wish)
            commit(*m_waitingPreset, *m_wish);
    });
    connect(&m_preview, &BackgroundPreviewRenderer::frameChanged, this,
            &PresetBackgroundView::pictureChanged);
}

QImage PresetBackgroundView::picture(const BackgroundPreset& preset, QSizeF size, QSizeF renderSize,
                                     double pixelScale) {
    const Request wish{preset.id, presetTargetPixelSize(size, renderSize, pixelScale)};
    if (wish != m_wish) {
        m_wish = wish;
        follow(preset, wish);
    }
    BackgroundRenderCache& cache = BackgroundRenderCache::shared();
    const QSizeF shown = m_settled && m_settled->id == preset.id ? m_settled->size : wish.size;
    if (const QImage cached = cache.cachedImage(preset, BackgroundRenderCache::fullSizeCap, shown);
        !cached.isNull()) {
        return cached;
    }
    if (const std::optional<QImage> frame = m_preview.frameMatching(preset); frame && !frame->isNull())
        return *frame;
    const bool adjusted = preset.id.contains(QLatin1Char('|'));
    return cache.image(preset, adjusted ? BackgroundRenderCache::fullSizeCap : placeholderCap, shown);
}

bool PresetBackgroundView::paint(QPainter& painter, const BackgroundPreset& preset, QSizeF size,
                                 QSizeF renderSize, double pixelScale) {
    const QImage shown = picture(preset, size, renderSize, pixelScale);
    if (shown.isNull())
        return false;
    drawPresetPicture(painter, shown, size);
    return true;
}

void PresetBackgroundView::follow(const BackgroundPreset& preset, const Request& wish) {
    m_settle.stop();
    m_waitingPreset.reset();
    const bool sameLook = m_settled && m_settled->id == wish.id;
    if (!sameLook || m_settled->size == wish.size ||
        !BackgroundRenderCache::shared()
             .cachedImage(preset, BackgroundRenderCache::fullSizeCap, wish.size)
             .isNull()) {
        commit(preset, wish);
        return;
    }
    // The same look at another size: keep the old picture while the size keeps changing.
    m_waitingPreset = preset;
    m_settle.start();
}

void PresetBackgroundView::commit(const BackgroundPreset& preset, const Request& wish) {
    m_waitingPreset.reset();
    m_settled = wish;
    m_preview.request(preset, QSizeF(wish.size));
}
