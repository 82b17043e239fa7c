#pragma once

#include "Editor/Recognition/ImageJobCommands.h"

#include <QImage>
#include <QThread>
#include <atomic>
#include <memory>

inline QImage filledPicture(QSize size, QColor colour) {
    QImage picture(size, QImage::Format_ARGB32);
    picture.fill(colour);
    return picture;
}

// Holds an engine until the test opens it.
struct EngineGate {
    std::atomic<bool> open = false;

    // Waits for the gate; a cancel ends the wait unless the engine is one that ignores it.
    void pass(const CancelCheck& isCancelled, bool heedsCancel = true) const {
        while (!open) {
            if (heedsCancel && isCancelled()) {
                throw ImageEngineCancelled();
            }
            QThread::msleep(1);
        }
    }
};

// Engines that give a green picture of the source's size (removal) or four times it (upscaling),
// once the gate is open; the upscaler reports its progress first.
inline ImageJobCommands::Engines gatedEngines(std::shared_ptr<EngineGate> gate) {
    return {[gate](const QImage& picture, const CancelCheck& isCancelled) {
                gate->pass(isCancelled);
                return filledPicture(picture.size(), Qt::green);
            },
            [gate](const QImage& picture, const ImageUpscaler::Progress& progress,
                   const CancelCheck& isCancelled) {
                progress(ImageUpscaler::upscalingText());
                gate->pass(isCancelled);
                return filledPicture(picture.size() * 4, Qt::green);
            }};
}
