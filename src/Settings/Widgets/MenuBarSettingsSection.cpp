/*
 * Shows three checkboxes, two bound to preferences and one to the login entry behind LoginItem.
 * Running without a window depends on the tray icon, so hideDockIconChanged() turns the icon on
 * when needed and followPreferences() then locks its switch. The login box keeps no state of its
 * own in the preferences: a click writes the entry and reads it back, and showLoginState() reads
 * it again on request.
 */
#include "Settings/Widgets/MenuBarSettingsSection.h"

#include "Platform/LoginItem.h"
#include "Platform/Preferences.h"
#include "Settings/Widgets/PreferenceControls.h"

namespace {

const QString loginCaptionText =
    QStringLiteral("Starts Vistrola when you log in, so the capture keys work from the first minute.");
const QString windowlessCaptionText = QStringLiteral(
    "Keeps Vistrola running in the background with no window \u2014 the tray icon stays on while this is, "
    "since it is the only way back in. Open a window and it stays for as long as it is on screen.");
const QString noTrayCaptionText = QStringLiteral(
    "This desktop shows no tray, so Vistrola keeps a window: without the tray icon there would be no way "
    "back in.");

} // namespace

MenuBarSettingsSection::MenuBarSettingsSection(const SettingsServices& services, QWidget* parent)
    : SettingsSection(tr("Tray"), parent), m_services(services) {
    Preferences& preferences = *services.preferences;
    m_showStatusItem = new PreferenceSwitch(preferences, QLatin1String(showStatusItemKey), true,
                                            tr("Show Vistrola in the tray"), this);
    addWidget(m_showStatusItem);
    addCaption(
        QStringLiteral("The tray icon carries the three captures, the recent list and the editor, so the "
                       "window can stay closed."));
    m_hideDockIcon = new PreferenceSwitch(preferences, QLatin1String(hideDockIconKey), false,
                                          tr("Run without a window (tray only)"), this);
    addWidget(m_hideDockIcon);
    m_hideDockCaption = addCaption(windowlessCaptionText);
    m_launchAtLogin = new QCheckBox(tr("Open at login"), this);
    m_launchAtLogin->setObjectName(QStringLiteral("settings.general.launchAtLogin"));
    addWidget(m_launchAtLogin);
    m_loginCaption = addCaption(loginCaptionText);

    // The switch connected its own handler in its constructor, so the new value is already stored
    // when this slot runs.
    connect(m_hideDockIcon, &QCheckBox::clicked, this, &MenuBarSettingsSection::hideDockIconChanged);
    // clicked comes from the user only, so the setChecked() calls below do not write the login
    // entry again.
    connect(m_launchAtLogin, &QCheckBox::clicked, this, &MenuBarSettingsSection::launchAtLoginChanged);
    connect(&preferences, &Preferences::changed, this, [this](const QString& key) {
        // followPreferences() reads no other preference, so other keys need no update.
        if (key == QLatin1String(hideDockIconKey)) {
            followPreferences();
        }
    });
    followPreferences();
    showLoginState();
}

// Without a tray and with the window-less mode off, its switch is disabled. With the mode already
// on it stays enabled until the user turns it off, and this method, run by that change, then
// disables it.
void MenuBarSettingsSection::followPreferences() {
    const bool trayAvailable = m_services.trayAvailable();
    const bool hidden = m_services.preferences->boolValue(QLatin1String(hideDockIconKey), false);
    // The tray icon cannot be turned off while it is the only way back in.
    m_showStatusItem->setEnabled(!hidden);
    // Offered only with a tray; one already on stays switchable, so it can be turned off.
    m_hideDockIcon->setEnabled(trayAvailable || hidden);
    m_hideDockCaption->setText(trayAvailable ? windowlessCaptionText : noTrayCaptionText);
}

void MenuBarSettingsSection::hideDockIconChanged(bool hidden) {
    // An unset key counts as on, so only a stored false is replaced. Leaving the window-less mode
    // later does not bring that false back.
    if (hidden && !m_services.preferences->boolValue(QLatin1String(showStatusItemKey), true)) {
        m_services.preferences->setValue(QLatin1String(showStatusItemKey), true);
    }
}

void MenuBarSettingsSection::launchAtLoginChanged(bool wanted) {
    LoginItem* login = m_services.loginItem;
    if (!login) {
        return;
    }
    // The entry can have been changed elsewhere since the box was last filled. If it already is
    // what the click asks for, there is nothing to write.
    if (login->isEnabled() == wanted) {
        showLoginState();
        return;
    }
    const std::optional<QString> error = login->setEnabled(wanted);
    // What the entry says now, not what was asked: a write that did not stick shows as off.
    const bool enabled = login->isEnabled();
    m_launchAtLogin->setChecked(enabled);
    // A reported error comes first, as it can give the reason; the general text is for a write
    // that reported none and yet had no effect.
    if (error) {
        m_loginCaption->setText(QStringLiteral("Couldn\u2019t change this: ") + *error);
    } else if (enabled != wanted) {
        m_loginCaption->setText(
            QStringLiteral("Couldn\u2019t change this: the login entry did not take the change."));
    } else {
        // Also clears the message of an earlier failed attempt.
        m_loginCaption->setText(loginCaptionText);
    }
}

void MenuBarSettingsSection::showLoginState() {
    // Without a login item the box is disabled and unchecked, and launchAtLoginChanged() returns
    // early in the same case.
    m_launchAtLogin->setEnabled(m_services.loginItem != nullptr);
    m_launchAtLogin->setChecked(m_services.loginItem && m_services.loginItem->isEnabled());
}
