#pragma once

#include "Document/Document/EditorTool.h"
#include "Document/Document/StyleSnapshot.h"

#include <QHash>

class CanvasDocument;

// The style last used with each drawing tool, restored when the tool is chosen again.
class ToolStyleMemory {
public:
    void switchTool(EditorTool oldTool, EditorTool newTool, CanvasDocument& document);

    QHash<EditorTool, StyleSnapshot> snapshots;
};
