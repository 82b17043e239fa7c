#pragma once

#include <memory>

class CanvasDocument;
class EditorWindow;

// The editor's main window over the document: titled "Vistrola", never smaller than 1120 × 720.
std::unique_ptr<EditorWindow> makeEditorWindow(CanvasDocument& document);

// Starts the desktop application with the process arguments (Qt takes its own options out of
// them) and runs it until it quits; returns its exit status.
int runDesktopApplication(int& argc, char** argv);
