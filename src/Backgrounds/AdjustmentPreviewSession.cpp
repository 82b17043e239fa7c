/*
 * Keeps a slider drag's preset and values in a preview object, apart from the document. Beginning
 * stores the unadjusted base, the adjusted original and a working copy of the values; each update
 * changes that copy and publishes a preset made from it; taking hands the copy back for the caller
 * to store.
 */
#include "Backgrounds/AdjustmentPreviewSession.h"

#include "Backgrounds/BackgroundPreviewRenderer.h"
#include "Backgrounds/GalleryBackground.h"

void beginAdjustmentPreview(BackgroundAdjustmentPreview& preview, const CanvasSettings& settings) {
    const BackgroundPreset& base = canvasBasePreset(settings);
    preview.base = QVariant::fromValue(base);
    preview.original = QVariant::fromValue(base.applyingAdjustments(settings.backgroundAdjustments));
    preview.adjustments = settings.backgroundAdjustments.values;
}

void updateAdjustmentPreview(BackgroundAdjustmentPreview& preview, const BackgroundControl& control,
                             double value) {
    const std::optional<BackgroundPreset> base = presetFromPreview(preview.base);
    if (!base || !preview.adjustments) {
        return;
    }
    // The whole working copy is applied to the untouched base each time, so successive values
    // replace one another instead of piling up.
    preview.adjustments->insert(control.id, value);
    preview.publish(
        QVariant::fromValue(base->applyingAdjustments(BackgroundAdjustments{*preview.adjustments})));
}

std::optional<QMap<QString, double>> takeAdjustmentPreview(BackgroundAdjustmentPreview& preview) {
    // The exchange empties the working copy as it is read, so a second call returns nothing.
    std::optional<QMap<QString, double>> values = std::exchange(preview.adjustments, std::nullopt);
    preview.base = QVariant();
    preview.original = QVariant();
    return values;
}

std::optional<BackgroundPreset> previewedPreset(const BackgroundAdjustmentPreview& preview) {
    if (!preview.isActive()) {
        return std::nullopt;
    }
    // The current value may still be the last drag's: only one of this drag's preset counts.
    std::optional<BackgroundPreset> shown = presetFromPreview(preview.current());
    const std::optional<BackgroundPreset> base = presetFromPreview(preview.base);
    // A preset left from an earlier drag has a different base ID and is turned away here.
    if (!shown || !base ||
        BackgroundPreviewRenderer::baseID(shown->id) != BackgroundPreviewRenderer::baseID(base->id)) {
        return std::nullopt;
    }
    return shown;
}

std::optional<BackgroundPreset> presetFromPreview(const QVariant& value) {
    if (!value.isValid() || !value.canConvert<BackgroundPreset>()) {
        return std::nullopt;
    }
    return value.value<BackgroundPreset>();
}
