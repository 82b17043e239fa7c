#pragma once

class EditorWindow;

// Gives the editor's "Keyboard Shortcuts" command its window, and the window a way to the
// Shortcuts tab where the keys are changed.
void installShortcutWindows(EditorWindow& window);
