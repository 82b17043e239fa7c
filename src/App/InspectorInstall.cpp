#include "App/InspectorInstall.h"

#include "Editor/View/CanvasChromeState.h"
#include "Editor/Widgets/BackgroundSwatch.h"
#include "Editor/Widgets/CanvasSizePanel.h"
#include "Editor/Widgets/EditorWindow.h"
#include "Editor/Widgets/InspectorColumn.h"
#include "Inspector/Widgets/InspectorView.h"
#include "Platform/Preferences.h"

void installInspector(EditorWindow& window) {
    CanvasDocument& document = window.document();
    window.inspectorColumn().setContent(
        new InspectorView(document, CanvasChromeState::shared(), Preferences::shared(),
                          new CanvasSizePanel(document), paintBackgroundSwatch));
}
