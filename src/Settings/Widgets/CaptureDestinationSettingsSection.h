#pragma once

#include "Settings/Widgets/SettingsForm.h"
#include "Settings/Widgets/SettingsServices.h"

#include <QList>

class QLabel;

// Where a finished capture goes: the global destination with the automatic copy ("Destination"),
// and an override per capture key ("Per key") whose labels show the keys bound now, each with a line
// under it while its key cannot work (another program holds it, or the desktop lets programs take
// no keys). Adds its two sections to `form`, which owns it.
class CaptureDestinationSettingsSection : public QObject {
    Q_OBJECT

public:
    CaptureDestinationSettingsSection(const SettingsServices& services, SettingsForm& form);

    SettingsSection& destination() const { return *m_destination; }
    SettingsSection& perKey() const { return *m_perKey; }

private:
    void showKeys();

    SettingsServices m_services;
    SettingsSection* m_destination;
    SettingsSection* m_perKey;
    QList<QLabel*> m_kindLabels;
    QList<SettingsCaption*> m_keyStatus;
};
