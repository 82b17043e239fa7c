#pragma once

#include <memory>

class CanvasDocument;
class DocumentFiles;
class EditorWindow;
class ExportCommands;

// The ways a picture leaves the running program, wired to the editor window: Export… and Quick
// Export (enabling their menu items, keys and toolbar entries), the quick-share panel's Copy, Save
// and Edit, and the drag folder, emptied once per launch.
class ExportServices {
public:
    ExportServices(CanvasDocument& document, DocumentFiles& files, EditorWindow& window);
    ~ExportServices();

    ExportCommands& commands() const { return *m_commands; }

private:
    std::unique_ptr<ExportCommands> m_commands;
};
