#pragma once

#include <memory>

class CanvasDocument;
class EditorWindow;
class ExportCommands;

// Export… and Quick Export wired to the editor window (enabling their menu items, keys and toolbar
// entries), a written file and a copied canvas reported in the toast, and the drag folder, emptied
// once per launch.
class ExportServices {
public:
    ExportServices(CanvasDocument& document, EditorWindow& window);
    ~ExportServices();

    ExportCommands& commands() const { return *m_commands; }

private:
    std::unique_ptr<ExportCommands> m_commands;
};
