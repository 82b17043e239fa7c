#pragma once

#include "Backgrounds/BackgroundPreset.h"
#include "Backgrounds/BackgroundPreviewRenderer.h"

#include <QImage>
#include <QObject>
#include <QPainter>
#include <QSize>
#include <QSizeF>
#include <QTimer>
#include <chrono>
#include <optional>

// Shows a preset background on screen without keeping the GUI thread waiting for a full render.
// What a paint shows, the first that applies: the full picture when it is cached; the last picture
// delivered for the same library preset (other adjustments, older size), stretched; a small render
// made on the spot (at most 320 pixels on its longer side; an adjusted preset without an earlier
// picture renders in full). Meanwhile the full picture renders in the background and
// pictureChanged() asks for a repaint when it lands. A new preset is asked for at once, a new size
// of the same preset once the size has rested for settleDelay, or at once when it is cached.
// Exports draw presets on the spot instead (paintPresetBackground). Main thread only; one per view.
class PresetBackgroundView : public QObject {
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds settleDelay{180};
    static constexpr double placeholderCap = 320;

    // Without a loader, full pictures come from BackgroundRenderCache::shared().
    explicit PresetBackgroundView(BackgroundPreviewRenderer::Loader loader = {}, QObject* parent = nullptr);

    // The picture to show now for `preset` filling a frame of `size` points with the proportions of
    // `renderSize`, at `pixelScale` device pixels per point (sized as presetTargetPixelSize); asks
    // for the full picture when it is not shown yet. Null only when even the small render fails.
    QImage picture(const BackgroundPreset& preset, QSizeF size, QSizeF renderSize, double pixelScale);
    // Draws picture() aspect-filled into (0, 0, size), clipped to it. False, with nothing drawn,
    // when there is no picture.
    bool paint(QPainter& painter, const BackgroundPreset& preset, QSizeF size, QSizeF renderSize,
               double pixelScale);

Q_SIGNALS:
    // A full picture was delivered: paint again.
    void pictureChanged();

private:
    struct Request {
        QString id;
        QSize size; // pixels
        friend bool operator==(const Request&, const Request&) = default;
    };

    void follow(const BackgroundPreset& preset, const Request& wish);
    void commit(const BackgroundPreset& preset, const Request& wish);

    BackgroundPreviewRenderer m_preview;
    std::optional<Request> m_wish;    // the latest target asked for by a paint
    std::optional<Request> m_settled; // the target whose picture is being shown or loaded
    std::optional<BackgroundPreset> m_waitingPreset;
    QTimer m_settle;
};
