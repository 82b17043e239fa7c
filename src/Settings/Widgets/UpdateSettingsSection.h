#pragma once

#include "Settings/Widgets/SettingsForm.h"

class Preferences;
class QPushButton;
class UpdateChecker;

// The "Updates" section of the General tab. With an update feed: the switch for automatic checks,
// what a check does (it only tells: nothing is downloaded or installed), "Check Now" (disabled while
// a check runs) and the status line with the running version and the last check, which follows the
// checker. A build without a feed, or whose updater could not start, shows one caption instead.
class UpdateSettingsSection : public SettingsSection {
    Q_OBJECT

public:
    UpdateSettingsSection(UpdateChecker* checker, Preferences& preferences, QWidget* parent = nullptr);

private:
    void follow();

    UpdateChecker* m_checker;
    QPushButton* m_checkNow = nullptr;
    SettingsCaption* m_status = nullptr;
};
