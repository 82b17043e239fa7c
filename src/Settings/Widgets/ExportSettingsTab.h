#pragma once

#include "Settings/Widgets/SettingsForm.h"
#include "Settings/Widgets/SettingsServices.h"

#include <QDateTime>

class QLineEdit;

// The Export tab: the resolution of exported pictures, the copy to the clipboard, how exported
// files are named (with the name the save panel proposes, made safe as the export makes it), and
// the export format section.
class ExportSettingsTab : public SettingsForm {
    Q_OBJECT

public:
    static constexpr const char* baseNameKey = "vistrola.export.baseName";

    explicit ExportSettingsTab(const SettingsServices& services, QWidget* parent = nullptr);

private:
    void refresh();

    SettingsServices m_services;
    SettingsCaption* m_resolutionCaption;
    QLineEdit* m_baseName;
    SettingsCaption* m_nameCaption;
    // The moment the example file name is made for (see SettingsCaptions::shapesExampleFileName).
    QDateTime m_exampleMoment;
};
