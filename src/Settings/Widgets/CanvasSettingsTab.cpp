/*
 * Lays out the defaults for new canvases and keeps two of its rows in step with the store. A
 * choice of background or preset is only written to the preferences; their changed signal then
 * leads to refresh, which reads the stored values back into the widgets, so a change made
 * elsewhere shows up the same way. The size menu writes its two values directly, and the two
 * buttons at the end pass defaults to or from the open document. Key names in the caption follow
 * the shortcut store through showKeys.
 */
#include "Settings/Widgets/CanvasSettingsTab.h"

#include "Backgrounds/BackgroundPreset.h"
#include "Document/Document/CanvasDocument.h"
#include "Document/Document/PreferenceDefaults.h"
#include "Platform/InputLimits.h"
#include "Platform/Preferences.h"
#include "Settings/SettingsCaptions.h"
#include "Settings/ShortcutStore.h"
#include "Settings/Widgets/BackgroundPresetPicker.h"
#include "Settings/Widgets/PreferenceControls.h"
#include "Settings/Widgets/PresetThumbnailButton.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>

namespace {

// Falls back to the library's default preset in two cases, when no id is stored and when the
// stored id matches no preset, so callers always have one to draw. The stored id itself is left as
// it is.
const BackgroundPreset& currentPreset(Preferences& preferences) {
    const std::optional<QString> id = preferences.stringValue(QLatin1String(CanvasSettingsTab::presetKey));
    const BackgroundPreset* preset = id ? BackgroundPreset::presetWithID(*id) : nullptr;
    return preset ? *preset : BackgroundPreset::defaultPreset();
}

} // namespace

CanvasSettingsTab::CanvasSettingsTab(const SettingsServices& services, QWidget* parent)
    : SettingsForm(parent), m_services(services) {
    Preferences& preferences = *services.preferences;
    m_defaults = addSection(tr("New canvases"));

    m_background = new QComboBox;
    m_background->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_background->setObjectName(QLatin1String(backgroundKey));
    for (CanvasBackground kind : {CanvasBackground::preset, CanvasBackground::transparent}) {
        // The raw value travels with the title as item data: it is what gets stored, and what
        // refresh searches for, so titles can be translated freely.
        m_background->addItem(canvasBackgroundTitle(kind), rawValue(kind));
    }
    // activated fires only when the person picks an entry, not when refresh sets the index, so
    // showing a stored value never writes it back.
    connect(m_background, &QComboBox::activated, this, [this](int index) {
        m_services.preferences->setValue(QLatin1String(backgroundKey), m_background->itemData(index));
    });
    m_defaults->addRow(tr("Background"), m_background);

    m_preset = new PresetThumbnailButton(currentPreset(preferences), QSize(72, 40), true);
    m_preset->setObjectName(QLatin1String(presetKey));
    connect(m_preset, &QAbstractButton::clicked, this, &CanvasSettingsTab::showPresetPicker);
    m_defaults->addRow(tr("Preset"), m_preset);

    auto* size = new QWidget;
    auto* sizeLayout = new QHBoxLayout(size);
    sizeLayout->setContentsMargins(0, 0, 0, 0);
    sizeLayout->setSpacing(6);
    auto* width = new SettingsNumberField(preferences, QStringLiteral("vistrola.default.canvasWidth"), 1280,
                                          InputLimits::minCanvasSide, InputLimits::maxCanvasSide);
    width->setAccessibleName(tr("Default canvas width"));
    auto* height = new SettingsNumberField(preferences, QStringLiteral("vistrola.default.canvasHeight"), 800,
                                           InputLimits::minCanvasSide, InputLimits::maxCanvasSide);
    height->setAccessibleName(tr("Default canvas height"));
    auto* times = new QLabel(QStringLiteral("\u00D7"));
    times->setForegroundRole(QPalette::PlaceholderText);
    auto* presets = new QPushButton(tr("Presets"));
    presets->setObjectName(QStringLiteral("settings.canvas.sizePresets"));
    auto* menu = new QMenu(presets);
    for (const CanvasPreset& preset : CanvasPreset::all()) {
        // The preset is copied into the action because the loop's reference is gone by the time
        // the menu is used. Width and height are separate settings, so one pick makes two writes.
        menu->addAction(preset.title + QStringLiteral(" \u2014 ") + preset.subtitle, this, [this, preset] {
            m_services.preferences->setValue(QStringLiteral("vistrola.default.canvasWidth"),
                                             preset.size.width());
            m_services.preferences->setValue(QStringLiteral("vistrola.default.canvasHeight"),
                                             preset.size.height());
        });
    }
    presets->setMenu(menu);
    sizeLayout->addWidget(width);
    sizeLayout->addWidget(times);
    sizeLayout->addWidget(height);
    sizeLayout->addWidget(presets);
    sizeLayout->addStretch(1);
    m_defaults->addRow(tr("Size"), size);

    m_defaults->addRow(tr("Padding"),
                       new SettingsSlider(preferences, QStringLiteral("vistrola.default.padding"), 56, 0, 200,
                                          SettingsSlider::Unit::pixels, tr("Padding")));
    m_defaults->addRow(tr("Gap"), new SettingsSlider(preferences, QStringLiteral("vistrola.default.gap"), 28,
                                                     0, 160, SettingsSlider::Unit::pixels, tr("Gap")));
    m_caption = m_defaults->addCaption(QString());

    SettingsSection* current = addSection(QString());
    auto* useCurrent = new QPushButton(tr("Use the current canvas as the default"));
    useCurrent->setObjectName(QStringLiteral("settings.canvas.useCurrent"));
    auto* apply = new QPushButton(tr("Apply these to the current canvas"));
    apply->setObjectName(QStringLiteral("settings.canvas.apply"));
    for (QPushButton* button : {useCurrent, apply}) {
        button->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
        // Without an open document both buttons are disabled. This is decided once, while the tab
        // is built; the click handlers test the document again before they use it.
        button->setEnabled(services.document != nullptr);
        current->addWidget(button);
    }
    connect(useCurrent, &QPushButton::clicked, this, [this] {
        if (m_services.document) {
            saveCanvasDefaults(m_services.document->settings());
        }
    });
    connect(apply, &QPushButton::clicked, this, [this] {
        if (m_services.document) {
            m_services.document->applyCanvasDefaults();
        }
    });

    // Only the background kind and the preset need refresh, so changes to other keys are ignored
    // here.
    connect(&preferences, &Preferences::changed, this, [this](const QString& key) {
        if (key == QLatin1String(backgroundKey) || key == QLatin1String(presetKey)) {
            refresh();
        }
    });
    connect(services.shortcuts, &ShortcutStore::changed, this, &CanvasSettingsTab::showKeys);
    // The combo box, the preset row and the caption are filled by the same two methods that later
    // follow changes, so these calls must come after every widget they touch has been created.
    refresh();
    showKeys();
}

// Brings the background rows in line with the store without writing to it, which is why it can run
// from inside the changed signal. With the transparent kind in force, the combo box shows its
// second entry and the preset row is hidden; the stored preset is kept for a return to the preset
// kind.
void CanvasSettingsTab::refresh() {
    Preferences& preferences = *m_services.preferences;
    const CanvasBackground kind =
        defaultBackgroundFromStoredText(preferences.stringValue(QLatin1String(backgroundKey)));
    {
        // Keeps the combo box from announcing an index that was set by code. The block ends with
        // the inner scope, so later picks are heard again.
        const QSignalBlocker quiet(m_background);
        m_background->setCurrentIndex(m_background->findData(rawValue(kind)));
    }
    m_defaults->setRowVisible(m_preset, kind == CanvasBackground::preset);
    m_preset->setPreset(currentPreset(preferences));
}

void CanvasSettingsTab::showKeys() {
    m_caption->setText(
        SettingsCaptions::canvasDefaultsCaption(m_services.shortcuts->keyText(ShortcutAction::newCanvas)));
}

// Makes a new picker each time, so its ring marks the preset stored now. The picker deletes itself
// on closing and needs no member here. A pick is written to the store, and the thumbnail in the
// row changes through refresh.
void CanvasSettingsTab::showPresetPicker() {
    auto* picker = new BackgroundPresetPicker(currentPreset(*m_services.preferences).id, this);
    connect(picker, &BackgroundPresetPicker::picked, this,
            [this](const QString& id) { m_services.preferences->setValue(QLatin1String(presetKey), id); });
    // A pop-up is a top-level window and takes screen coordinates, so the point 4 pixels below the
    // thumbnail is mapped from the button to the screen first.
    picker->move(m_preset->mapToGlobal(QPoint(0, m_preset->height() + 4)));
    picker->show();
}
