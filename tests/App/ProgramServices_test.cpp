/*
 * Checks what installServices connects: resetting all preferences also restores the shortcuts in
 * the shared store, and a document's renderImage gives the same picture as renderCanvasImage.
 */
#include "App/ProgramServices.h"
#include "Document/Document/CanvasDocument.h"
#include "Document/Document/PreferenceDefaults.h"
#include "Platform/Preferences.h"
#include "Rendering/CanvasRenderer.h"
#include "Settings/ShortcutStore.h"

#include <gtest/gtest.h>

namespace {

TEST(ProgramServices, ResetAllSettingsPutsChangedShortcutsBack) {
    installServices();
    // The second call is deliberate: installing again must leave the checks below true.
    installServices();
    ShortcutStore& store = ShortcutStore::shared();
    const std::optional<KeyShortcut> arrowKey = store.currentKey(ShortcutAction::toolArrow);
    // The arrow tool gives up its key before the area capture takes it, so the reset has two
    // changed actions to put back.
    store.setKey(ShortcutAction::toolArrow, std::nullopt);
    store.setKey(ShortcutAction::captureArea, arrowKey);
    ASSERT_TRUE(store.hasCustomShortcuts());

    int changes = 0;
    // Connected after the edits above, so only changes from the reset onwards are counted.
    QObject::connect(&store, &ShortcutStore::changed, [&changes] { ++changes; });
    resetAllPreferences();

    EXPECT_FALSE(store.hasCustomShortcuts());
    EXPECT_EQ(store.currentKey(ShortcutAction::toolArrow), arrowKey);
    EXPECT_GT(changes, 0);
    Preferences::shared().clear();
}

TEST(ProgramServices, DocumentsRenderThroughTheCanvasPainter) {
    installServices();
    CanvasDocument document;
    document.setElements({CanvasElement(QUuid::createUuid(), CanvasElementKind::ofText(QStringLiteral("Hi")),
                                        QPointF(200, 150), QSizeF(120, 60))});
    const QImage picture = document.renderImage(1);
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture, renderCanvasImage(document.elements(), document.settings(), 1));
    // Past the render limits the document gives no picture instead of the renderer's exception.
    EXPECT_TRUE(document.renderImage(1000).isNull());
}

} // namespace
