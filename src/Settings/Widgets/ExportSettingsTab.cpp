/*
 * Builds the export page from rows bound to preference keys and keeps two captions and the base
 * name field in step with the store. What is typed goes to the preferences, and their changed
 * signal leads back to refresh(), so an edit made here and one made elsewhere take the same path.
 * The captions are worked out from stored values, not from what the controls show.
 */
#include "Settings/Widgets/ExportSettingsTab.h"

#include "Capture/CapturePreferences.h"
#include "Document/Document/PreferenceDefaults.h"
#include "Platform/Preferences.h"
#include "Settings/SettingsCaptions.h"
#include "Settings/Widgets/ExportFormatSettingsSection.h"
#include "Settings/Widgets/PreferenceControls.h"

#include <QLineEdit>

ExportSettingsTab::ExportSettingsTab(const SettingsServices& services, QWidget* parent)
    : SettingsForm(parent), m_services(services), m_exampleMoment(services.now()) {
    Preferences& preferences = *services.preferences;
    SettingsSection* resolution = addSection(tr("Resolution"));
    resolution->addRow(tr("Resolution"),
                       new PreferenceChoice(preferences, QStringLiteral("vistrola.export.scale"),
                                            {{QStringLiteral("1\u00D7 \u2014 canvas size"), 1.0},
                                             {QStringLiteral("2\u00D7 \u2014 HiDPI"), 2.0},
                                             {QStringLiteral("3\u00D7"), 3.0},
                                             {QStringLiteral("4\u00D7"), 4.0}},
                                            2.0));
    m_resolutionCaption = resolution->addCaption(QString());
    resolution->addWidget(new PreferenceSwitch(preferences, QStringLiteral("vistrola.export.alsoCopies"),
                                               false, tr("Also copy to the clipboard on export")));

    SettingsSection* name = addSection(tr("File name"));
    m_baseName = new QLineEdit;
    m_baseName->setObjectName(QLatin1String(baseNameKey));
    m_baseName->setText(
        preferences.stringValue(QLatin1String(baseNameKey)).value_or(QStringLiteral("Vistrola")));
    // Stored as typed; the name is made safe where a file name is built from it.
    connect(m_baseName, &QLineEdit::textEdited, this, [this](const QString& text) {
        // textEdited comes from typing but not from setText(), so the text refresh() puts in is
        // not written back to the store.
        m_services.preferences->setValue(QLatin1String(baseNameKey), text);
    });
    name->addRow(tr("Base name"), m_baseName);
    name->addWidget(new PreferenceSwitch(preferences, QStringLiteral("vistrola.export.timestamp"), true,
                                         tr("Add the date and time")));
    m_nameCaption = name->addCaption(QString());

    // No pointer is kept, since the form passed in owns the section.
    new ExportFormatSettingsSection(services, *this);

    connect(&preferences, &Preferences::changed, this, [this](const QString& key) {
        // The moment has to move before refresh() runs, because the caption made there uses it.
        // Changes to other keys leave the example's time as it was.
        if (SettingsCaptions::shapesExampleFileName(key)) {
            m_exampleMoment = m_services.now();
        }
        // The second prefix is needed because the resolution caption depends on the canvas
        // defaults as well as on the export scale.
        if (key.startsWith(QLatin1String("vistrola.export.")) ||
            key.startsWith(QLatin1String("vistrola.default."))) {
            refresh();
        }
    });
    // Fills the two captions, which were added empty.
    refresh();
}

void ExportSettingsTab::refresh() {
    Preferences& preferences = *m_services.preferences;
    // The fallback must stay equal to the one in the constructor, or the field would change its
    // text at the first refresh.
    const QString stored =
        preferences.stringValue(QLatin1String(baseNameKey)).value_or(QStringLiteral("Vistrola"));
    // Only a change made elsewhere (a reset) replaces the text, so typing keeps its cursor.
    if (m_baseName->text() != stored) {
        m_baseName->setText(stored);
    }
    m_resolutionCaption->setText(
        SettingsCaptions::resolutionCaption(loadCanvasDefaults().size, exportScalePreference()));
    // The stored format goes through effectiveExportFormat() first, so the example is named for
    // the format really used.
    m_nameCaption->setText(SettingsCaptions::saveNameCaption(exportFileNameForFormat(
        effectiveExportFormat(preferences.stringValue(QLatin1String(ExportFormatSettingsSection::formatKey))),
        m_exampleMoment)));
}
