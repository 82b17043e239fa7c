/*
 * Creates the four settings pages over one set of services and hands them to the window, which
 * owns them from then on. The order of the calls is the order of the tabs.
 */
#include "Settings/Widgets/SettingsTabs.h"

#include "Settings/Widgets/CanvasSettingsTab.h"
#include "Settings/Widgets/CaptureSettingsTab.h"
#include "Settings/Widgets/ExportSettingsTab.h"
#include "Settings/Widgets/GeneralSettingsTab.h"
#include "Settings/Widgets/SettingsWindow.h"

void addSettingsTabs(SettingsWindow& window, const SettingsServices& services) {
    // A free function has no tr() of its own, so the titles are translated in the window's
    // context.
    window.addTab(new GeneralSettingsTab(services), SettingsWindow::tr("General"),
                  QStringLiteral("preferences-system"));
    window.addTab(new CanvasSettingsTab(services), SettingsWindow::tr("Canvas"),
                  QStringLiteral("image-x-generic"));
    window.addTab(new CaptureSettingsTab(services), SettingsWindow::tr("Capture"),
                  QStringLiteral("camera-photo"));
    window.addTab(new ExportSettingsTab(services), SettingsWindow::tr("Export"),
                  QStringLiteral("document-send"));
}
