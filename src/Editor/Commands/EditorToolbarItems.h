#pragma once

#include "Document/Document/EditorTool.h"

#include <QList>
#include <QString>

class ShortcutStore;

// The editor toolbar's items, without widgets: which show (the tools, sharing and the inspector
// toggle only once the canvas has content), the tools in toolbar order and their tooltips.
namespace EditorToolbarItems {

// Item ids left to right; "space" is a stretch that centres the tools.
QList<QString> itemIDs(bool hasContent);
// The twelve tools as the toolbar orders them (draw before highlight, magnifier before emoji).
const QList<EditorTool>& tools();
// The tool's hint followed by its current key, e.g. "Drag to draw a freehand stroke (P)".
QString toolToolTip(EditorTool tool, ShortcutStore& shortcuts);
// What the inspector button says it will do.
QString inspectorToolTip(bool inspectorShown);

} // namespace EditorToolbarItems
