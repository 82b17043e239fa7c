#pragma once

#include "Settings/Widgets/SettingsForm.h"
#include "Settings/Widgets/SettingsServices.h"

// The Capture tab: how a new capture is placed (fit, rebalance, inset), how screenshots are taken
// (delay, window shadow, hiding the program), the capture keys, where captures go, and how the
// desktop's screenshot tool is reached.
class CaptureSettingsTab : public SettingsForm {
    Q_OBJECT

public:
    explicit CaptureSettingsTab(const SettingsServices& services, QWidget* parent = nullptr);

private:
    void showKeys();

    SettingsServices m_services;
    SettingsCaption* m_keysCaption;
};
