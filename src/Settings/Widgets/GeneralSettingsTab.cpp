/*
 * Assembles the general page from preference switches, plain buttons and two ready-made sections.
 * The switches read and write their own keys, while the buttons act through m_services: they
 * remove or set keys, or run the full reset. Two captions change after construction: the inspector
 * caption follows the shortcut store, and the reset caption tells that a reset was done.
 */
#include "Settings/Widgets/GeneralSettingsTab.h"

#include "Platform/Preferences.h"
#include "Settings/OnboardingKeys.h"
#include "Settings/SettingsCaptions.h"
#include "Settings/ShortcutStore.h"
#include "Settings/Widgets/MenuBarSettingsSection.h"
#include "Settings/Widgets/PreferenceControls.h"
#include "Settings/Widgets/UpdateSettingsSection.h"

#include <QPushButton>

GeneralSettingsTab::GeneralSettingsTab(const SettingsServices& services, QWidget* parent)
    : SettingsForm(parent), m_services(services) {
    Preferences& preferences = *services.preferences;

    SettingsSection* tools = addSection(tr("Tools"));
    tools->addWidget(new PreferenceSwitch(preferences, OnboardingKeys::showToolHints, true,
                                          tr("Show the hint for the armed tool")));
    tools->addCaption(
        QStringLiteral("A line under the canvas says what the tool you just picked expects \u2014 a "
                       "click, a drag, or typing."));
    tools->addWidget(new PreferenceSwitch(preferences, OnboardingKeys::tipsEnabled, true,
                                          tr("Show a tip the first time each tool is used")));
    tools->addCaption(
        QStringLiteral("One line about the thing the tool hides \u2014 the rotate grip, Shift to snap, "
                       "the arrow\u2019s second click. Each shows until you dismiss it."));
    auto* everyTip = new QPushButton(tr("Show every tip again"));
    everyTip->setObjectName(QStringLiteral("settings.general.showEveryTip"));
    everyTip->setAccessibleDescription(tr("Forgets which tips were dismissed."));
    // Maximum keeps the button at its natural width, where the layout could otherwise stretch it
    // across the row.
    everyTip->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    connect(everyTip, &QPushButton::clicked, this, [this] {
        m_services.preferences->remove(OnboardingKeys::tipsSeen);
        // Tips may have been switched off altogether, and clearing the list of seen ones would not
        // turn them on. With the key removed, the switch above falls back to true.
        m_services.preferences->remove(OnboardingKeys::tipsEnabled);
    });
    tools->addWidget(everyTip);

    SettingsSection* window = addSection(tr("Window"));
    window->addWidget(new PreferenceSwitch(preferences, QStringLiteral("vistrola.showInspector"), false,
                                           tr("Open the inspector with the window")));
    m_inspectorCaption = window->addCaption(QString());

    // Kept in a member because resetAllSettings() has to call it later; the update section needs
    // no such call.
    m_menuBar = new MenuBarSettingsSection(services);
    addSection(m_menuBar);
    addSection(new UpdateSettingsSection(services.updates, preferences));

    SettingsSection* help = addSection(tr("Help"));
    auto* welcome = new QPushButton(tr("Show the welcome card again"));
    welcome->setObjectName(QStringLiteral("settings.general.showWelcome"));
    welcome->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    // Only the flag is written; this handler opens nothing itself.
    connect(welcome, &QPushButton::clicked, this,
            [this] { m_services.preferences->setValue(OnboardingKeys::hasSeenWelcome, false); });
    help->addWidget(welcome);
    help->addCaption(QStringLiteral("The card with the four shortcuts worth knowing first."));
    auto* reset = new QPushButton(tr("Reset all settings\u2026"));
    reset->setObjectName(QStringLiteral("settings.general.resetAll"));
    reset->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    connect(reset, &QPushButton::clicked, this, &GeneralSettingsTab::resetAllSettings);
    help->addWidget(reset);
    // Kept so that resetAllSettings() can replace the text.
    m_resetCaption = help->addCaption(QStringLiteral(
        "Puts every setting and command shortcut back to its default, after asking. Opening at "
        "login stays as it is."));

    // Rebinding the inspector's key makes its caption out of date, so the caption is written again
    // on each change of the store. The direct call below fills it the first time.
    connect(services.shortcuts, &ShortcutStore::changed, this, &GeneralSettingsTab::showKeys);
    showKeys();
}

void GeneralSettingsTab::showKeys() {
    m_inspectorCaption->setText(
        SettingsCaptions::inspectorCaption(m_services.shortcuts->keyText(ShortcutAction::toggleInspector)));
}

void GeneralSettingsTab::resetAllSettings() {
    // A refusal leaves before anything is touched, the caption included.
    if (!m_services.confirmReset(this)) {
        return;
    }
    m_services.resetAllSettings();
    // The login entry is no preference, so no changed signal makes the section read it again; it
    // has to be told.
    m_menuBar->showLoginState();
    // This text stays for as long as the tab lives, as nothing puts the first one back.
    m_resetCaption->setText(
        QStringLiteral("Every setting and command shortcut is back to its default. Opening at "
                       "login stays as it was; the switch above changes it."));
}
