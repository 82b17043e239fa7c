#pragma once

#include <memory>

class CanvasDocument;
class EditorWindow;

// The editor's main window over the document: titled "Vistrola", never smaller than 1120 × 720.
std::unique_ptr<EditorWindow> makeEditorWindow(CanvasDocument& document);

// Reads the whole background library on a worker thread while the application connects to the
// display, so that it is ready, or nearly, when the window's background gallery asks for it (which
// waits for the reading to end). Call it before the QApplication is made.
void readBackgroundLibraryAside();

// What the editor needs of the application object before its window is made: run right after the
// QApplication is constructed.
void prepareEditorApplication();

// Starts the desktop application with the process arguments (Qt takes its own options out of
// them) and runs it until it quits; returns its exit status.
int runDesktopApplication(int& argc, char** argv);
