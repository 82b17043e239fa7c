/*
 * Tells the person, at most once per notice, that changed settings cannot be saved. Windows
 * register as places, and a preference change made while one of them is current marks that window
 * as the one to tell. The message goes out once both a marked window and a write obstacle exist,
 * whichever comes first.
 */
#include "Settings/UnkeptSettingsNotice.h"

#include "Capture/ToastHUD.h"

#include <QDir>

UnkeptSettingsNotice& UnkeptSettingsNotice::of(Preferences& preferences) {
    // The null name matches a child of any name, so the type alone finds the notice. Being a child
    // of the preferences, it is deleted with them.
    if (auto* notice = preferences.findChild<UnkeptSettingsNotice*>(QString(), Qt::FindDirectChildrenOnly)) {
        return *notice;
    }
    return *new UnkeptSettingsNotice(preferences, &preferences);
}

UnkeptSettingsNotice::UnkeptSettingsNotice(Preferences& preferences, QObject* parent)
    : QObject(parent), m_preferences(preferences) {
    connect(&preferences, &Preferences::changed, this, &UnkeptSettingsNotice::follow);
    connect(&preferences, &Preferences::writeObstacleChanged, this, [this] {
        // An obstacle can turn up after the change that met it, so the window remembered by
        // follow() is told now. With no window remembered, nothing is said.
        if (m_preferences.writeObstacle() && m_changedIn) {
            tellOnce();
        }
    });
}

void UnkeptSettingsNotice::addPlace(QObject* window, std::function<bool()> isCurrent,
                                    std::function<void(const QString&)> tell) {
    m_places.removeIf([](const Place& place) { return !place.window; });
    m_places.append({window, std::move(isCurrent), std::move(tell)});
}

void UnkeptSettingsNotice::follow(const QString&) {
    if (m_told) {
        return;
    }
    // Changes the program makes by itself (a default written at start, a card dismissed when a
    // picture lands) are nobody's to be told: the person hears of it when they change something.
    const auto current = std::find_if(m_places.begin(), m_places.end(),
                                      [](const Place& place) { return place.window && place.isCurrent(); });
    if (current == m_places.end()) {
        return;
    }
    m_changedIn = current->window;
    if (m_preferences.writeObstacle()) {
        tellOnce();
    }
}

void UnkeptSettingsNotice::tellOnce() {
    const auto place = std::find_if(m_places.begin(), m_places.end(),
                                    [this](const Place& p) { return p.window && p.window == m_changedIn; });
    // If the remembered window is gone, m_told stays false, so a later change in another window
    // can still be told.
    if (m_told || place == m_places.end()) {
        return;
    }
    // Set before the call, so a preference change made inside tell() cannot bring a second
    // message.
    m_told = true;
    // Both callers check that an obstacle is present before this dereference.
    place->tell(message(*m_preferences.writeObstacle()));
}

QString UnkeptSettingsNotice::message(const PreferencesWriteObstacle& obstacle) {
    using Kind = PreferencesWriteObstacle::Kind;
    const QString path = homeRelativePath(obstacle.path, QDir::homePath());
    QString why;
    // There is no default: a kind without a case would leave the reason blank.
    switch (obstacle.kind) {
    case Kind::notAFile:
        why = QStringLiteral("%1 is not a file").arg(path);
        break;
    case Kind::tooLarge:
        why = QStringLiteral("%1 is too large to read").arg(path);
        break;
    case Kind::notAFolder:
        why = QStringLiteral("%1 is not a folder").arg(path);
        break;
    case Kind::readOnlyFolder:
        why = QStringLiteral("the folder %1 is read-only").arg(path);
        break;
    case Kind::readOnlyFile:
        why = QStringLiteral("%1 is read-only").arg(path);
        break;
    case Kind::diskFull:
        why = QStringLiteral("the disk is full");
        break;
    case Kind::notWritten:
        why = QStringLiteral("%1 could not be written").arg(path);
        break;
    }
    return QStringLiteral("Settings cannot be saved: %1. Changes last until Vistrola quits.").arg(why);
}
