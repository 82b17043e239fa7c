/*
 * Passes requests to a loader one at a time and keeps the last picture it answered with. A new
 * request overwrites the one waiting; when an answer arrives, finish stores it, signals, and
 * starts the latest request if that differs from the one just rendered.
 */
#include "Backgrounds/BackgroundPreviewRenderer.h"

#include "Backgrounds/BackgroundRenderCache.h"

#include <QPointer>

BackgroundPreviewRenderer::BackgroundPreviewRenderer(Loader loader, QObject* parent)
    : QObject(parent), m_loader(std::move(loader)) {
    if (!m_loader) {
        m_loader = [](const BackgroundPreset& preset, QSizeF size, std::function<void(const QImage&)> done) {
            BackgroundRenderCache::shared().requestImage(preset, BackgroundRenderCache::fullSizeCap, size,
                                                         std::move(done));
        };
    }
}

void BackgroundPreviewRenderer::request(const BackgroundPreset& preset, QSizeF size) {
    m_latest = Request{preset, size};
    startNextIfNeeded();
}

void BackgroundPreviewRenderer::startNextIfNeeded() {
    if (m_inFlight || !m_latest)
        return;
    if (m_rendered && *m_rendered == *m_latest)
        return;
    // Set before the loader runs, because a loader may answer within the call: finish would clear
    // the mark first, and setting it afterwards would block later requests.
    m_inFlight = m_latest;
    const Request request = *m_latest;
    // A view discarded while its picture loads must not be kept alive or touched by the answer.
    QPointer<BackgroundPreviewRenderer> self(this);
    m_loader(request.preset, request.size, [self, request](const QImage& image) {
        if (self)
            self->finish(request, image);
    });
}

void BackgroundPreviewRenderer::finish(const Request& request, const QImage& image) {
    m_rendered = request;
    m_frame = image;
    // Cleared before the signal, so a slot sees loading as over and may itself make a request that
    // starts at once.
    m_inFlight.reset();
    Q_EMIT frameChanged();
    startNextIfNeeded();
}

// "colorflow:a011|0.5" gives "colorflow:a011"; an empty id or a lone "|" gives nothing.
std::optional<QString> BackgroundPreviewRenderer::baseID(const QString& id) {
    for (const QString& piece : id.split(QLatin1Char('|'))) {
        if (!piece.isEmpty())
            return piece;
    }
    return std::nullopt;
}

std::optional<QImage> BackgroundPreviewRenderer::frameMatching(const BackgroundPreset& preset) const {
    if (!m_rendered)
        return std::nullopt;
    // Size is ignored too, so the old frame can stand in while a resized or adjusted one renders.
    if (baseID(m_rendered->preset.id) == baseID(preset.id))
        return m_frame;
    return std::nullopt;
}
