#pragma once

#include "Backgrounds/BackgroundPreset.h"

#include <QImage>
#include <QObject>
#include <QSizeF>
#include <functional>
#include <optional>

// Keeps a preset view's picture current without flooding the render cache: at most one load in
// flight, and only the latest wish is loaded next (a burst of size or adjustment changes costs at
// most two renders). Main thread only.
class BackgroundPreviewRenderer : public QObject {
    Q_OBJECT

public:
    struct Request {
        BackgroundPreset preset;
        QSizeF size; // pixels
        // Same preset id and exactly the same size.
        friend bool operator==(const Request& a, const Request& b) {
            return a.preset == b.preset && a.size.width() == b.size.width() &&
                   a.size.height() == b.size.height();
        }
    };
    using Loader = std::function<void(const BackgroundPreset&, QSizeF, std::function<void(const QImage&)>)>;

    // Without a loader, pictures come from BackgroundRenderCache::shared() at the full-size cap.
    explicit BackgroundPreviewRenderer(Loader loader = {}, QObject* parent = nullptr);

    void request(const BackgroundPreset& preset, QSizeF size);
    // The last frame when it was rendered for the same library preset (adjustments aside).
    std::optional<QImage> frameMatching(const BackgroundPreset& preset) const;
    const std::optional<QImage>& frame() const { return m_frame; }
    bool isLoading() const { return m_inFlight.has_value(); }

    // The library id an adjusted id starts with: its first non-empty piece between "|"s.
    static std::optional<QString> baseID(const QString& id);

Q_SIGNALS:
    void frameChanged();

private:
    void startNextIfNeeded();
    void finish(const Request& request, const QImage& image);

    Loader m_loader;
    std::optional<Request> m_latest;
    std::optional<Request> m_inFlight;
    std::optional<QImage> m_frame;
    std::optional<Request> m_rendered;
};
