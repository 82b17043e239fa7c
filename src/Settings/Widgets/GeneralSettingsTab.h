#pragma once

#include "Settings/Widgets/SettingsForm.h"
#include "Settings/Widgets/SettingsServices.h"

class MenuBarSettingsSection;

// The General tab: the editor's onboarding aids (tool hints, first-use tips, the welcome card),
// the inspector at start, the tray and update sections, and "Reset all settings", which asks first.
class GeneralSettingsTab : public SettingsForm {
    Q_OBJECT

public:
    explicit GeneralSettingsTab(const SettingsServices& services, QWidget* parent = nullptr);

    // Asks, then resets every setting and shortcut; re-applies the window policy afterwards, since
    // the tray and window-less keys are gone. The login entry is left as it is, and said so.
    void resetAllSettings();

private:
    void showKeys();

    SettingsServices m_services;
    SettingsCaption* m_inspectorCaption;
    MenuBarSettingsSection* m_menuBar;
    SettingsCaption* m_resetCaption;
};
