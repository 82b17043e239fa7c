/*
 * Builds the inspector view on the window's own document, which the canvas size panel also
 * receives, together with the shared chrome state and preferences, and makes it the content of the
 * inspector column.
 */
#include "App/InspectorInstall.h"

#include "Editor/View/CanvasChromeState.h"
#include "Editor/Widgets/Popovers/BackgroundSwatch.h"
#include "Editor/Widgets/Popovers/CanvasSizePanel.h"
#include "Editor/Widgets/Window/EditorWindow.h"
#include "Editor/Widgets/Window/InspectorColumn.h"
#include "Inspector/Widgets/InspectorView.h"
#include "Platform/Preferences.h"

void installInspector(EditorWindow& window) {
    CanvasDocument& document = window.document();
    window.inspectorColumn().setContent(
        new InspectorView(document, CanvasChromeState::shared(), Preferences::shared(),
                          new CanvasSizePanel(document), paintBackgroundSwatch));
}
