#pragma once

#include "Backgrounds/PresetBackgroundModel.h"

#include <QImage>
#include <QObject>
#include <QPainter>
#include <QSizeF>
#include <chrono>

// Shows a preset background on screen without keeping the GUI thread waiting for a full render:
// a painter's side of PresetBackgroundModel, which decides what to show (the cached full picture,
// the last picture of the same library preset, or a small render) and when to ask for the full
// one. pictureChanged() asks for a repaint when a full picture lands. Exports draw presets on the
// spot instead (paintPresetBackground). Main thread only; one per view.
class PresetBackgroundView : public QObject {
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds settleDelay{PresetBackgroundModel::debounceMilliseconds};
    static constexpr double placeholderCap = PresetBackgroundModel::placeholderCap;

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

    // The last picture() was the finished full picture, not a stand-in.
    bool showsFinishedPicture() const { return m_finished; }

Q_SIGNALS:
    // A full picture was delivered: paint again.
    void pictureChanged();

private:
    PresetBackgroundModel m_model;
    bool m_finished = false;
};
