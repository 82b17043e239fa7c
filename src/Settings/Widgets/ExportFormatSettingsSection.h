#pragma once

#include "Settings/Widgets/SettingsForm.h"
#include "Settings/Widgets/SettingsServices.h"

#include <QDateTime>

class PreferenceChoice;
class QLabel;
class QPushButton;
class SettingsSlider;

// The export format ("Format": format, quality of the lossy ones, a line on the format) and the
// Quick Export folder ("Quick Export": folder, a custom path with Choose…, and a caption with the
// keys and the name a quick export takes now). Everything shown follows the format the export
// really uses: a stored format this computer cannot write is marked so, and PNG is shown in its
// place. Adds its two sections to `form`, which owns it.
class ExportFormatSettingsSection : public QObject {
    Q_OBJECT

public:
    static constexpr const char* formatKey = "vistrola.export.format";
    static constexpr const char* qualityKey = "vistrola.export.jpegQuality";
    static constexpr const char* folderKey = "vistrola.export.folder";
    static constexpr const char* customFolderKey = "vistrola.export.customFolder";

    ExportFormatSettingsSection(const SettingsServices& services, SettingsForm& form);

    // Opens the folder panel; a chosen folder becomes the custom folder and the choice. On a
    // cancel, `folderOnCancel` is written when given, else nothing changes.
    void chooseFolder(const std::optional<QString>& folderOnCancel);

private:
    void refresh();
    void folderPicked(const QString& value);

    SettingsServices m_services;
    SettingsSection* m_formatSection;
    SettingsSection* m_quickSection;
    PreferenceChoice* m_format;
    SettingsSlider* m_quality;
    SettingsCaption* m_formatCaption;
    QWidget* m_pathRow;
    QLabel* m_path;
    SettingsCaption* m_quickCaption;
    // The folder shown before "Other…" was picked: a cancelled panel goes back to it.
    QString m_folderBeforeOther;
    // The moment the example file name is made for (see SettingsCaptions::shapesExampleFileName).
    QDateTime m_exampleMoment;
};
