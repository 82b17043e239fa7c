#include "App/ExportServices.h"

#include "Capture/CanvasExport.h"
#include "Capture/DragFolder.h"
#include "Capture/Widgets/ExportCommands.h"
#include "Capture/Widgets/QuickSharePanel.h"
#include "Document/Document/CanvasDocument.h"
#include "Editor/Commands/EditorCommands.h"
#include "Editor/Files/DocumentFiles.h"
#include "Editor/Widgets/EditorWindow.h"
#include "Platform/Clipboard.h"

#include <QDir>

namespace {

// A path as people read it: inside the home folder it starts with "~/".
QString shownPath(const QString& path) {
    const QString home = QDir::homePath();
    return path.startsWith(home + QLatin1Char('/')) ? QLatin1Char('~') + path.mid(home.size()) : path;
}

} // namespace

ExportServices::ExportServices(CanvasDocument& document, DocumentFiles& files, EditorWindow& window) {
    clearDragFolder();
    ExportCommands::Services services = ExportCommands::defaultServices(&window);
    services.saved = [&window](const QString& path) {
        window.showNotice(QStringLiteral("Saved to ") + shownPath(path));
    };
    m_commands = std::make_unique<ExportCommands>(document, services);
    window.commands().setHandler(ShortcutAction::exportPNG, [this] { m_commands->presentExportPanel(); });
    window.commands().setHandler(ShortcutAction::quickExport, [this] { m_commands->quickExport(); });

    QuickSharePanel::shared().setActions(
        {[&window](const QImage& picture) {
             ClipboardContent content;
             content.image = picture;
             Clipboard::shared().write(content);
             window.showNotice(QStringLiteral("Copied to clipboard"));
         },
         [&window](const QImage& picture) -> std::optional<QString> {
             const ExportResult result = writePictureToExportFolder(picture, QDateTime::currentDateTime());
             if (!result.ok()) {
                 window.showNotice(QStringLiteral("Couldn\u2019t save: ") + result.failure);
                 return std::nullopt;
             }
             window.showNotice(QStringLiteral("Saved to ") + shownPath(result.path));
             return result.path;
         },
         [&document, &files, &window](const QImage& picture) {
             files.startFreshCanvasForCapture();
             document.placeCapture(picture);
             window.show();
             window.raise();
             window.activateWindow();
         }});
}

ExportServices::~ExportServices() = default;
