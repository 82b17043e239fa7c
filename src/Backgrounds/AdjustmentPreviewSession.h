#pragma once

#include "Backgrounds/BackgroundControl.h"
#include "Backgrounds/BackgroundPreset.h"
#include "Document/Document/BackgroundAdjustmentPreview.h"
#include "Document/Document/CanvasSettings.h"

#include <QMap>
#include <optional>

Q_DECLARE_METATYPE(BackgroundPreset)

// The preset side of a document's live adjustment preview: the preview object holds presets as
// QVariants, and these put them in and take them out.

// Starts a preview of the settings' preset with their adjustments as the working copy; publishes
// nothing.
void beginAdjustmentPreview(BackgroundAdjustmentPreview& preview, const CanvasSettings& settings);
// Sets one control in the working copy and publishes the adjusted preset; nothing when inactive.
void updateAdjustmentPreview(BackgroundAdjustmentPreview& preview, const BackgroundControl& control,
                             double value);
// Ends the preview without publishing, handing back the working copy (none when inactive).
std::optional<QMap<QString, double>> takeAdjustmentPreview(BackgroundAdjustmentPreview& preview);
// The preset last published, while the preview is active and has published one of its base.
std::optional<BackgroundPreset> previewedPreset(const BackgroundAdjustmentPreview& preview);
// The preset a published value holds.
std::optional<BackgroundPreset> presetFromPreview(const QVariant& value);
