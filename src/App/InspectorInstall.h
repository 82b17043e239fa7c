#pragma once

class EditorWindow;

// Puts the inspector (the Canvas and Layers tabs, with the editor's canvas size panel and
// background swatch) into the editor window's inspector column.
void installInspector(EditorWindow& window);
