#pragma once

#include "Settings/Widgets/SettingsForm.h"
#include "Settings/Widgets/SettingsServices.h"

// The Capture tab: how a new capture is placed (fit, rebalance, inset), how screenshots are taken
// (delay, window shadow, hiding the program), the capture keys, where captures go, and how the
// desktop's screenshot tool is reached. A capture key another program holds, or a desktop where
// programs cannot take keys, is said under the keys caption as the Shortcuts tab says it.
class CaptureSettingsTab : public SettingsForm {
    Q_OBJECT

public:
    explicit CaptureSettingsTab(const SettingsServices& services, QWidget* parent = nullptr);

private:
    void showKeys();

    SettingsServices m_services;
    SettingsCaption* m_keysCaption;
    // Under the keys caption, one line for each capture key that cannot work as it stands.
    QList<SettingsCaption*> m_keyStatus;
};
