/*
 * Ties the editor's settings action to one settings window, which is built the first time the
 * action runs and presented again on later runs.
 */
#include "App/SettingsInstall.h"

#include "Editor/Commands/EditorActions.h"
#include "Editor/Widgets/Window/EditorWindow.h"
#include "Platform/AutostartEntry.h"
#include "Settings/Widgets/SettingsServices.h"
#include "Settings/Widgets/SettingsTabs.h"
#include "Settings/Widgets/SettingsWindow.h"
#include "Settings/Widgets/ShortcutSettingsView.h"

#include <QPointer>
#include <memory>

SettingsWindow* makeSettingsWindow(EditorWindow& owner) {
    auto* settings = new SettingsWindow(&owner);
    SettingsServices services = SettingsServices::standard();
    services.document = &owner.document();
    // The services keep only the address of this object, so it is static to outlive the call.
    static AutostartEntry autostart;
    services.loginItem = &autostart;
    addSettingsTabs(*settings, services);
    settings->sayWhenSettingsAreNotKept(*services.preferences);
    settings->addTab(new ShortcutSettingsView(*services.shortcuts), SettingsWindow::tr("Shortcuts"),
                     QStringLiteral("input-keyboard"));
    return settings;
}

void installSettingsWindow(EditorWindow& window) {
    // The handler shares ownership of this pointer. It turns null if the window is destroyed, and
    // the next run then builds a new one.
    auto settings = std::make_shared<QPointer<SettingsWindow>>();
    window.editorActions().setHandler(QStringLiteral("file.settings"), [&window, settings] {
        if (!*settings) {
            *settings = makeSettingsWindow(window);
        }
        (*settings)->present();
    });
}
