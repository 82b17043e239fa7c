#pragma once

#include <memory>

class QMainWindow;

// The editor's main window: titled "Vistrola", never smaller than 1120 × 720.
std::unique_ptr<QMainWindow> makeEditorWindow();

// Starts the desktop application with the process arguments (Qt takes its own options out of
// them) and runs it until it quits; returns its exit status.
int runDesktopApplication(int& argc, char** argv);
