/*
 * Answers each paint with whatever picture the model can give now, and passes its
 * pictureDelivered() on as pictureChanged() so that the owner can paint again.
 */
#include "Backgrounds/PresetBackgroundView.h"

#include "Backgrounds/PresetBackground.h"

PresetBackgroundView::PresetBackgroundView(BackgroundPreviewRenderer::Loader loader, QObject* parent)
    : QObject(parent), m_model(qtViewTimers(), nullptr, std::move(loader)) {
    connect(&m_model, &PresetBackgroundModel::pictureDelivered, this, &PresetBackgroundView::pictureChanged);
}

QImage PresetBackgroundView::picture(const BackgroundPreset& preset, QSizeF size, QSizeF renderSize,
                                     double pixelScale) {
    // show() has to come first, because picture() works from the inputs and settled size it leaves
    // behind.
    m_model.show(preset, size, renderSize, pixelScale);
    PresetBackgroundModel::Picture shown = m_model.picture();
    // Only a cache hit counts as finished; even a synchronous render does not.
    m_finished = shown.source == PresetBackgroundModel::PictureSource::cached;
    return shown.image;
}

bool PresetBackgroundView::paint(QPainter& painter, const BackgroundPreset& preset, QSizeF size,
                                 QSizeF renderSize, double pixelScale) {
    const QImage shown = picture(preset, size, renderSize, pixelScale);
    if (shown.isNull())
        return false;
    drawPresetPicture(painter, shown, size);
    return true;
}
