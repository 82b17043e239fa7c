#pragma once

#include "Settings/Widgets/SettingsForm.h"
#include "Settings/Widgets/SettingsServices.h"

class PresetThumbnailButton;
class QComboBox;
class QPushButton;

// The Canvas tab: the defaults every new canvas starts from (background kind and preset, size,
// padding, gap), and two buttons between these defaults and the open canvas. The background
// picker shows the kind a new canvas really gets from what is stored.
class CanvasSettingsTab : public SettingsForm {
    Q_OBJECT

public:
    static constexpr const char* backgroundKey = "vistrola.default.background";
    static constexpr const char* presetKey = "vistrola.default.backgroundPreset";

    explicit CanvasSettingsTab(const SettingsServices& services, QWidget* parent = nullptr);

    // Opens the preset pop-up under the preset row.
    void showPresetPicker();

private:
    void refresh();
    void showKeys();

    SettingsServices m_services;
    SettingsSection* m_defaults;
    QComboBox* m_background;
    PresetThumbnailButton* m_preset;
    SettingsCaption* m_caption;
};
