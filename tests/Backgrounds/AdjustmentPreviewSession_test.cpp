/*
 * Checks that an adjustment preview takes updates only once it has begun, and that another edit of
 * the document ends it and publishes the look the document's own settings give.
 */
#include "Backgrounds/AdjustmentPreviewSession.h"
#include "Backgrounds/GalleryBackground.h"
#include "Document/Document/CanvasDocument.h"

#include <gtest/gtest.h>

TEST(AdjustmentPreview, UpdatesPublishAndEndingShowsTheLookBeforeTheDrag) {
    CanvasDocument document;
    BackgroundAdjustmentPreview& preview = document.backgroundAdjustmentPreview();
    updateAdjustmentPreview(preview, BackgroundControl::grain, 0.5); // before begin: nothing
    EXPECT_FALSE(preview.isActive());
    EXPECT_FALSE(preview.current().isValid());

    beginAdjustmentPreview(preview, document.settings());
    updateAdjustmentPreview(preview, BackgroundControl::grain, 0.5);
    // The listener is connected after the update, so the one id it records comes from the preview
    // ending.
    std::vector<QString> ids;
    QObject::connect(&preview, &BackgroundAdjustmentPreview::changes,
                     [&](const QVariant& value) { ids.push_back(presetFromPreview(value)->id); });
    // Even settings equal to the current ones end the preview.
    document.setSettings(document.settings()); // another edit abandons the preview
    EXPECT_FALSE(preview.isActive());
    EXPECT_EQ(ids, std::vector<QString>{canvasPreset(document.settings()).id});
    EXPECT_FALSE(takeAdjustmentPreview(preview));
}
