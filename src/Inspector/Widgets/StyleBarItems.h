#pragma once

#include "Inspector/ImageStyleModel.h"
#include "Inspector/StyleBarActionsMenu.h"
#include "Inspector/StyleBarContext.h"
#include "Inspector/StyleBarModel.h"
#include "Inspector/TextControlsModel.h"

class CanvasDocument;
class EditorActions;
class QWidget;
class ScreenshotTool;
class ShortcutStore;

// What the bar's items work with: the document, the models over it and the services the editor
// hands in (any may be absent in tests).
struct StyleBarServices {
    CanvasDocument& document;
    EditorActions* actions = nullptr;
    ShortcutStore* shortcuts = nullptr;
    ScreenshotTool* screenshots = nullptr;
    StyleBarModel model{document};
    ImageStyleModel image{document};
    TextControlsModel text{document};
    StyleBarActionsMenu menu{document, actions};
};

// The key of an item's widget: items whose widget is built differently for the same kind (the
// appearance group with or without colour) have keys of their own.
QString styleBarItemKey(StyleBarItem item, const CanvasDocument& document);
// The widget of one item, or nullptr for an item this build does not show.
QWidget* makeStyleBarItem(StyleBarItem item, StyleBarServices& services, QWidget* parent);
