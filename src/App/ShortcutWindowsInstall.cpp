/*
 * Gives the show-shortcuts command a window that is built on first use, and gives that window a
 * way into the settings window.
 */
#include "App/ShortcutWindowsInstall.h"

#include "Editor/Commands/EditorActions.h"
#include "Editor/Commands/EditorCommands.h"
#include "Editor/Widgets/Window/EditorWindow.h"
#include "Settings/ShortcutStore.h"
#include "Settings/Widgets/SettingsWindow.h"
#include "Settings/Widgets/ShortcutSettingsView.h"
#include "Settings/Widgets/ShortcutsWindow.h"

#include <QPointer>
#include <QTabWidget>

namespace {

// Opens the settings window on its Shortcuts tab.
void presentShortcutSettings(EditorWindow& editor) {
    // Run first, because the action builds the settings window if there is none yet; the search
    // below finds it only as a descendant of the editor.
    editor.editorActions().run(QStringLiteral("file.settings"));
    if (auto* settings = editor.findChild<SettingsWindow*>()) {
        if (auto* tab = settings->findChild<ShortcutSettingsView*>()) {
            settings->tabs().setCurrentWidget(tab);
        }
    }
}

} // namespace

void installShortcutWindows(EditorWindow& window) {
    EditorWindow* editor = &window;
    window.commands().setHandler(ShortcutAction::showShortcuts, [editor] {
        // Static, so repeated commands reuse one window; a destroyed window reads as null here and
        // is built again, with its handler set anew.
        static QPointer<ShortcutsWindow> shortcuts;
        if (!shortcuts) {
            shortcuts = new ShortcutsWindow(ShortcutStore::shared(), ShortcutBindings::shared(), editor);
            shortcuts->setOpenSettingsHandler([editor] { presentShortcutSettings(*editor); });
        }
        shortcuts->present();
    });
    // The command was shown disabled while it had no handler.
    window.editorActions().notifyChanged();
}
