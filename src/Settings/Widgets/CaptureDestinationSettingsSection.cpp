/*
 * Fills two sections of a form with the choices for where captures go, and keeps the key names
 * beside them current. The constructor adds one row and one status line per capture kind,
 * remembering both in lists that share an index with allCaptureKinds. showKeys then walks those
 * lists at the start and after each change in the shortcut store. The destination controls are
 * handed the preferences and a key, so no code here copies their values.
 */
#include "Settings/Widgets/CaptureDestinationSettingsSection.h"

#include "Capture/CapturePreferences.h"
#include "Platform/Preferences.h"
#include "Settings/ShortcutSettingsModel.h"
#include "Settings/ShortcutStore.h"
#include "Settings/Widgets/PreferenceControls.h"

#include <QLabel>

namespace {

// The first string of each pair is shown, the second is the stored value. The global choice and
// the per-key choices share this list, so both offer the same destinations.
QList<PreferenceChoice::Item> destinationItems() {
    return {{QStringLiteral("Open in the editor"), QStringLiteral("editor")},
            {QStringLiteral("Show floating thumbnail"), QStringLiteral("quickShare")},
            {QStringLiteral("Copy to clipboard silently"), QStringLiteral("clipboard")},
            {QStringLiteral("Save to the export folder"), QStringLiteral("file")}};
}

// The area case leaves the switch and shares the final return, so the function has a result even
// for a value outside the three kinds. captureTitle is built the same way, which keeps title and
// action in agreement.
ShortcutAction captureAction(CaptureKind kind) {
    switch (kind) {
    case CaptureKind::area:
        break;
    case CaptureKind::window:
        return ShortcutAction::captureWindow;
    case CaptureKind::screen:
        return ShortcutAction::captureScreen;
    }
    return ShortcutAction::captureArea;
}

QString captureTitle(CaptureKind kind) {
    switch (kind) {
    case CaptureKind::area:
        break;
    case CaptureKind::window:
        return QStringLiteral("Capture Window");
    case CaptureKind::screen:
        return QStringLiteral("Capture Screen");
    }
    return QStringLiteral("Capture Area");
}

} // namespace

// Passing the form as QObject parent ties this object's life to it. Members are initialized in the
// order the header declares them, so the Destination section is added before Per key.
CaptureDestinationSettingsSection::CaptureDestinationSettingsSection(const SettingsServices& services,
                                                                     SettingsForm& form)
    : QObject(&form), m_services(services), m_destination(form.addSection(tr("Destination"))),
      m_perKey(form.addSection(tr("Per key"))) {
    Preferences& preferences = *services.preferences;

    m_destination->addRow(tr("After a capture"),
                          new PreferenceChoice(preferences, QStringLiteral("vistrola.capture.destination"),
                                               destinationItems(), QStringLiteral("editor")));
    m_destination->addCaption(QStringLiteral(
        "Open the editor (default), show a small thumbnail at the bottom-right of the screen, or copy "
        "silently "
        "with no toast. Hover over the thumbnail to edit, delete, copy, save or pin it. Swipe it sideways to "
        "close. Unpinned thumbnails disappear after eight seconds."));
    m_destination->addWidget(new PreferenceSwitch(preferences, QStringLiteral("vistrola.capture.autoCopy"),
                                                  true, tr("Copy every capture to the clipboard")));
    m_destination->addCaption(
        QStringLiteral("Whatever else happens to it, the screenshot is ready to Ctrl+V."));

    QList<PreferenceChoice::Item> kindItems{{tr("Same as above"), QString()}, {QString(), QVariant()}};
    // A per-key choice offers the four global destinations after the entry that follows the global
    // one.
    kindItems.append(destinationItems());
    for (CaptureKind kind : allCaptureKinds()) {
        // Each kind has its own setting, named by the shared prefix and the kind's raw value.
        auto* choice = new PreferenceChoice(
            preferences, QStringLiteral("vistrola.capture.destination.") + captureKindRawValue(kind),
            kindItems, QString());
        // Label and status line are appended once per pass, so position i in both lists belongs to
        // kind i. showKeys depends on this; skipping a kind in only one list would put texts under
        // the wrong row.
        m_kindLabels.append(m_perKey->addRow(captureTitle(kind), choice));
        // Under its row, what stops the key from working, as the Shortcuts tab says it.
        SettingsCaption* status = m_perKey->addCaption(QString());
        status->setObjectName(QStringLiteral("keyStatus.") + rawValue(captureAction(kind)));
        m_keyStatus.append(status);
    }
    m_perKey->addCaption(
        QStringLiteral("Each key can send its screenshot somewhere different \u2014 an area to the "
                       "clipboard, a window to the editor, the whole screen to a file."));
    connect(services.shortcuts, &ShortcutStore::changed, this, &CaptureDestinationSettingsSection::showKeys);
    showKeys();
}

// Rewrites every label as title, two spaces and the key bound now, then shows or hides the line
// below it. It must run after the rows exist, since it takes the number of kinds from the labels.
void CaptureDestinationSettingsSection::showKeys() {
    for (int index = 0; index < m_kindLabels.size(); ++index) {
        const CaptureKind kind = allCaptureKinds().at(index);
        const QString text =
            captureTitle(kind) + QStringLiteral("  ") + m_services.shortcuts->keyText(captureAction(kind));
        m_kindLabels.at(index)->setText(text);
        // The control tied to the label gets the same text as its accessible name, so a screen
        // reader also announces the current key.
        if (QWidget* field = m_kindLabels.at(index)->buddy()) {
            field->setAccessibleName(text);
        }
        const ShortcutAction action = captureAction(kind);
        const std::optional<QString> status =
            ShortcutSettingsModel::hotKeyStatusText(m_services.shortcuts->hotKeyStatus(action), action);
        m_keyStatus.at(index)->setText(status.value_or(QString()));
        // A key with no problem has no status text; hiding the caption then keeps an empty line
        // from taking up space.
        m_keyStatus.at(index)->setVisible(status.has_value());
    }
}
