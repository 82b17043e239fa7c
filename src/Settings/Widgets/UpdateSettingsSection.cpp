/*
 * Chooses the section's content once, at construction, from the checker's availability. With a
 * running checker, its changed signal leads to follow(), which copies the checker's state into the
 * button and the status caption.
 */
#include "Settings/Widgets/UpdateSettingsSection.h"

#include "Platform/UpdateChecker.h"
#include "Settings/Widgets/PreferenceControls.h"

#include <QPushButton>

UpdateSettingsSection::UpdateSettingsSection(UpdateChecker* checker, Preferences& preferences,
                                             QWidget* parent)
    : SettingsSection(tr("Updates"), parent), m_checker(checker) {
    // The null test must come first, as the second test reads through the pointer. Returning here
    // leaves m_checkNow and m_status null, which is fine because follow() is then neither
    // connected nor called.
    if (!checker || checker->availability() != UpdateChecker::Availability::running) {
        addCaption(QStringLiteral(
            "This build has no update feed \u2014 updates are checked in the release app only."));
        return;
    }
    addWidget(new PreferenceSwitch(preferences, QLatin1String(UpdateChecker::automaticChecksKey), false,
                                   tr("Check for updates automatically"), this));
    addCaption(QStringLiteral("Vistrola only tells you when a newer version is out and opens its download "
                              "page when you ask \u2014 nothing is downloaded or installed while you work."));
    m_checkNow = new QPushButton(tr("Check Now"), this);
    m_checkNow->setObjectName(QStringLiteral("settings.updates.checkNow"));
    m_checkNow->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    connect(m_checkNow, &QPushButton::clicked, checker, &UpdateChecker::checkForUpdates);
    addWidget(m_checkNow);
    m_status = addCaption(QString());
    m_status->setObjectName(QStringLiteral("settings.updates.status"));
    connect(checker, &UpdateChecker::changed, this, &UpdateSettingsSection::follow);
    // Fills in the state at opening, since the signal reports later changes alone; the caption was
    // created empty.
    follow();
}

void UpdateSettingsSection::follow() {
    m_checkNow->setEnabled(m_checker->canCheckForUpdates());
    m_status->setText(m_checker->statusLine());
}
