/*
 * Saves the document's style under the drawing tool being left and applies the one saved for the
 * tool being chosen; the select tool neither saves nor restores.
 */
#include "Document/Document/ToolStyleMemory.h"

#include "Document/Document/CanvasDocument.h"

void ToolStyleMemory::switchTool(EditorTool oldTool, EditorTool newTool, CanvasDocument& document) {
    if (oldTool == newTool) {
        return;
    }
    if (oldTool != EditorTool::select) {
        snapshots.insert(oldTool, StyleSnapshot::fromDocument(document));
    }
    if (newTool == EditorTool::select) {
        return;
    }
    const auto remembered = snapshots.constFind(newTool);
    if (remembered != snapshots.constEnd()) {
        remembered->applyToDocument(document);
    } else if (newTool == EditorTool::highlight) {
        // First use of highlight changes the colour alone; the other fields carry over.
        document.setAnnotationColor(annotationPalette().at(2));
    }
}
