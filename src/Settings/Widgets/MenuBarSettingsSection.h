#pragma once

#include "Settings/Widgets/SettingsForm.h"
#include "Settings/Widgets/SettingsServices.h"

class PreferenceSwitch;
class QCheckBox;

// The "Tray" section of the General tab: the tray icon, the window-less start (offered only where
// the desktop shows a tray, since the icon is then the only way back in), and opening at login.
// The first two are preferences the tray controller follows as they change; the login
// switch shows the login entry itself, read back after every change.
class MenuBarSettingsSection : public SettingsSection {
    Q_OBJECT

public:
    static constexpr const char* showStatusItemKey = "vistrola.menuBar.showStatusItem";
    static constexpr const char* hideDockIconKey = "vistrola.menuBar.hideDockIcon";

    MenuBarSettingsSection(const SettingsServices& services, QWidget* parent = nullptr);

    // Reads the login entry again (after a reset, or when the window comes back).
    void showLoginState();

private:
    void hideDockIconChanged(bool hidden);
    void launchAtLoginChanged(bool wanted);
    void followPreferences();

    SettingsServices m_services;
    PreferenceSwitch* m_showStatusItem;
    PreferenceSwitch* m_hideDockIcon;
    SettingsCaption* m_hideDockCaption;
    QCheckBox* m_launchAtLogin;
    SettingsCaption* m_loginCaption;
};
