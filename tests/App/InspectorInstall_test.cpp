/*
 * Checks that makeEditorWindow puts an InspectorView into the window's column, and that a size
 * request made through the shared CanvasChromeState reaches it.
 */
#include "App/DesktopApplication.h"
#include "Document/Document/CanvasDocument.h"
#include "Editor/View/CanvasChromeState.h"
#include "Editor/Widgets/Popovers/CanvasSizePanel.h"
#include "Editor/Widgets/Window/EditorWindow.h"
#include "Editor/Widgets/Window/InspectorColumn.h"
#include "Inspector/Widgets/InspectorView.h"

#include <gtest/gtest.h>

namespace {

TEST(InspectorInstall, TheEditorWindowsColumnHoldsTheInspectorWithTheSizePanel) {
    CanvasDocument document;
    const std::unique_ptr<EditorWindow> window = makeEditorWindow(document);
    // The cast gives null for an empty column as well as for another kind of widget, so one check
    // covers both.
    auto* inspector = qobject_cast<InspectorView*>(window->inspectorColumn().content());
    ASSERT_NE(inspector, nullptr);
    EXPECT_NE(inspector->canvasInspector().findChild<CanvasSizePanel*>(), nullptr);
    // The size command brings the Canvas tab, which holds the size panel, forward.
    inspector->setTab(InspectorTab::layers);
    CanvasChromeState::shared().requestCanvasSize();
    EXPECT_EQ(inspector->tab(), InspectorTab::canvas);
}

} // namespace
