/*
 * Runs the export format and Quick Export settings, where several rows depend on one another.
 * Choices go into the preferences; the changed signal then updates what this object remembers and
 * calls refresh, which works out visible rows and captions from the stored values. Choosing a
 * folder is the one path with an answer that arrives through a callback: the result is written to
 * the store and comes back by the same route. The remembered earlier folder lets a cancelled
 * choice be undone.
 */
#include "Settings/Widgets/ExportFormatSettingsSection.h"

#include "Capture/CapturePreferences.h"
#include "Platform/Preferences.h"
#include "Settings/SettingsCaptions.h"
#include "Settings/ShortcutStore.h"
#include "Settings/Widgets/PreferenceControls.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStandardItemModel>

namespace {

// Items follow the order of allExportFormats with none left out. The constructor depends on this
// when it uses the same index to disable entries in the list's model.
QList<PreferenceChoice::Item> formatItems() {
    QList<PreferenceChoice::Item> items;
    for (ExportFormat format : allExportFormats()) {
        QString label = exportFormatTitle(format);
        if (!exportFormatIsWritable(format)) {
            label += QStringLiteral(" \u2014 this computer can\u2019t write it");
        }
        items.append({label, exportFormatRawValue(format)});
    }
    return items;
}

} // namespace

// The moment for the example file name is taken once and kept, so the name in the caption does not
// change each time refresh runs.
ExportFormatSettingsSection::ExportFormatSettingsSection(const SettingsServices& services, SettingsForm& form)
    : QObject(&form), m_services(services), m_formatSection(form.addSection(tr("Format"))),
      m_quickSection(form.addSection(tr("Quick Export"))), m_exampleMoment(services.now()) {
    Preferences& preferences = *services.preferences;
    m_format =
        new PreferenceChoice(preferences, QLatin1String(formatKey), formatItems(), QStringLiteral("png"));
    // A format without a writer stays in the list, marked, so a stored choice of it shows as what it
    // is; it cannot be picked.
    if (auto* model = qobject_cast<QStandardItemModel*>(m_format->model())) {
        for (int index = 0; index < allExportFormats().size(); ++index) {
            if (!exportFormatIsWritable(allExportFormats().at(index))) {
                model->item(index)->setEnabled(false);
            }
        }
    }
    m_formatSection->addRow(tr("Format"), m_format);
    // Quality is a fraction from 0.1 to 1.0, starting at 0.85. The row is always created, and
    // refresh hides it for formats that are not lossy.
    m_quality = new SettingsSlider(preferences, QLatin1String(qualityKey), 0.85, 0.1, 1.0,
                                   SettingsSlider::Unit::quality, tr("Quality"));
    m_formatSection->addRow(tr("Quality"), m_quality);
    m_formatCaption = m_formatSection->addCaption(QString());

    m_quickSection->addRow(tr("Folder"),
                           new PreferenceChoice(preferences, QLatin1String(folderKey),
                                                {{QStringLiteral("Desktop"), QStringLiteral("desktop")},
                                                 {QStringLiteral("Downloads"), QStringLiteral("downloads")},
                                                 {QStringLiteral("Pictures"), QStringLiteral("pictures")},
                                                 {QStringLiteral("Other\u2026"), QStringLiteral("custom")}},
                                                QStringLiteral("desktop")));
    m_pathRow = new QWidget;
    auto* pathLayout = new QHBoxLayout(m_pathRow);
    pathLayout->setContentsMargins(0, 0, 0, 0);
    pathLayout->setSpacing(8);
    m_path = new QLabel;
    m_path->setObjectName(QStringLiteral("settings.export.path"));
    m_path->setForegroundRole(QPalette::PlaceholderText);
    // The label's own width is ignored so that a long path cannot force the window wider; the
    // stretch factor below gives it the space the button leaves.
    m_path->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto* choose = new QPushButton(tr("Choose\u2026"));
    choose->setObjectName(QStringLiteral("settings.export.chooseFolder"));
    pathLayout->addWidget(m_path, 1);
    pathLayout->addWidget(choose);
    m_quickSection->addRow(tr("Path"), m_pathRow);
    m_quickCaption = m_quickSection->addCaption(QString());

    const QString stored = preferences.stringValue(QLatin1String(folderKey)).value_or(QString());
    // If Other is already stored at the start, the folder chosen before it is unknown, so desktop
    // stands in as the one to return to.
    m_folderBeforeOther = stored == QLatin1String("custom") ? QStringLiteral("desktop") : stored;
    // The control was created inline, so it is found again by object name. This needs the row to
    // be added already and the control to carry its preference key as its name; otherwise the
    // lookup gives null and picks go unheard.
    connect(m_quickSection->findChild<PreferenceChoice*>(QLatin1String(folderKey)), &PreferenceChoice::picked,
            this, [this](const QVariant& value) { folderPicked(value.toString()); });
    // This button is for changing the path, so cancelling has nothing to undo and no fallback is
    // passed.
    connect(choose, &QPushButton::clicked, this, [this] { chooseFolder(std::nullopt); });
    connect(&preferences, &Preferences::changed, this, [this](const QString& key) {
        if (key == QLatin1String(folderKey)) {
            const std::optional<QString> folder = m_services.preferences->stringValue(key);
            // Custom is not recorded, so the last ordinary folder survives a switch to Other.
            // After downloads and then Other, the member still holds downloads.
            if (!folder || *folder != QLatin1String("custom")) {
                m_folderBeforeOther = folder.value_or(QString());
            }
        }
        if (SettingsCaptions::shapesExampleFileName(key)) {
            // The moment is renewed only for keys that shape the example name, and before refresh
            // below, which builds the caption from it.
            m_exampleMoment = m_services.now();
        }
        if (key.startsWith(QLatin1String("vistrola.export."))) {
            refresh();
        }
    });
    connect(services.shortcuts, &ShortcutStore::changed, this, &ExportFormatSettingsSection::refresh);
    refresh();
}

// Derives every dependent row and caption from the store and writes nothing back, so calling it
// from the changed handler cannot set off another change. It uses the format in effect rather than
// the raw stored text, so the quality row, both captions and the example name agree.
void ExportFormatSettingsSection::refresh() {
    Preferences& preferences = *m_services.preferences;
    const ExportFormat format = effectiveExportFormat(preferences.stringValue(QLatin1String(formatKey)));
    m_formatSection->setRowVisible(m_quality, exportFormatIsLossy(format));
    m_formatCaption->setText(SettingsCaptions::formatCaption(format));
    const std::optional<QString> folder = preferences.stringValue(QLatin1String(folderKey));
    // The path row appears only when custom is actually stored; with no stored folder it stays
    // hidden.
    m_quickSection->setRowVisible(m_pathRow, folder && *folder == QLatin1String("custom"));
    const QString custom = preferences.stringValue(QLatin1String(customFolderKey)).value_or(QString());
    m_path->setText(SettingsCaptions::customFolderText(custom, m_services.homeFolder()));
    // The tooltip holds the stored path unaltered, while the label shows the text made from it and
    // the home folder.
    m_path->setToolTip(custom);
    ShortcutStore& shortcuts = *m_services.shortcuts;
    m_quickCaption->setText(SettingsCaptions::quickExportCaption(
        shortcuts.keyText(ShortcutAction::quickExport), exportFileNameForFormat(format, m_exampleMoment),
        shortcuts.keyText(ShortcutAction::exportPNG)));
}

void ExportFormatSettingsSection::folderPicked(const QString& value) {
    const QString custom =
        m_services.preferences->stringValue(QLatin1String(customFolderKey)).value_or(QString());
    // Other means something only with a path. If one is stored from before, it is used again
    // without asking; if not, the chooser opens at once, with the earlier folder, or desktop when
    // none is known, as the value to restore on cancel.
    if (value == QLatin1String("custom") && custom.isEmpty()) {
        chooseFolder(m_folderBeforeOther.isEmpty() ? QStringLiteral("desktop") : m_folderBeforeOther);
    }
}

// Asks for a folder and stores the outcome. A chosen path sets both the path and the custom
// choice; a cancel restores folderOnCancel if one was given and otherwise changes nothing.
void ExportFormatSettingsSection::chooseFolder(const std::optional<QString>& folderOnCancel) {
    // The answer may come after this section has been destroyed, so the callback holds a guarded
    // pointer that turns null and is tested first. The fallback is captured by value, since the
    // caller's argument may be a temporary.
    QPointer<ExportFormatSettingsSection> self(this);
    m_services.chooseFolder(m_pathRow->window(), [self, folderOnCancel](std::optional<QString> chosen) {
        if (!self) {
            return;
        }
        Preferences& preferences = *self->m_services.preferences;
        if (chosen) {
            // The path first, so the folder choice that follows finds it set.
            preferences.setValue(QLatin1String(customFolderKey), *chosen);
            preferences.setValue(QLatin1String(folderKey), QStringLiteral("custom"));
        } else if (folderOnCancel) {
            preferences.setValue(QLatin1String(folderKey), *folderOnCancel);
        }
    });
}
