/*
 * Routes the window's two export actions to one ExportCommands, which reports saved files and
 * copies through the shared toast.
 */
#include "App/ExportServices.h"

#include "Capture/DragFolder.h"
#include "Capture/ToastHUD.h"
#include "Capture/Widgets/ExportCommands.h"
#include "Editor/Commands/EditorCommands.h"
#include "Editor/Widgets/Window/EditorWindow.h"

ExportServices::ExportServices(CanvasDocument& document, EditorWindow& window) {
    clearDragFolder();
    ExportCommands::Services services = ExportCommands::defaultServices(&window);
    services.saved = [](const QString& path) { ToastHUD::shared().showSaved(path); };
    services.copied = [] { ToastHUD::shared().showCopied(); };
    m_commands = std::make_unique<ExportCommands>(document, services);
    // Both handlers hold `this`, so they must not run once this object is gone.
    window.commands().setHandler(ShortcutAction::exportPNG, [this] { m_commands->presentExportPanel(); });
    window.commands().setHandler(ShortcutAction::quickExport, [this] { m_commands->quickExport(); });
}

// Defined here because unique_ptr needs the complete ExportCommands to delete it.
ExportServices::~ExportServices() = default;
