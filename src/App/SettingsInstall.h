#pragma once

class EditorWindow;
class SettingsWindow;

// Makes the editor's Settings item (Ctrl+,) open the settings window, built on first use with its
// tabs and kept for the rest of the process.
void installSettingsWindow(EditorWindow& window);

// The settings window with every tab, over the shared services; owned by `owner`, and its Canvas
// tab acts on the owner's document.
SettingsWindow* makeSettingsWindow(EditorWindow& owner);
