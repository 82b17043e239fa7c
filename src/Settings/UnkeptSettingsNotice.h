#pragma once

#include "Platform/Preferences.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

// Tells the person, once a session, that the settings they change cannot be kept (a read-only
// config folder, a full disk, a folder where the settings file belongs), in the window where they
// made the change. Each window that changes settings adds itself as a place; the place where the
// person is working when a setting changes is told, at once when the store is known not to keep
// changes, else as soon as the write of that change fails. The program goes on with the values in
// memory: nothing else changes.
class UnkeptSettingsNotice : public QObject {
    Q_OBJECT

public:
    // The notice of `preferences`, made on first use and owned by the store.
    static UnkeptSettingsNotice& of(Preferences& preferences);
    explicit UnkeptSettingsNotice(Preferences& preferences, QObject* parent = nullptr);

    // A window where settings are changed, for as long as `window` lives: `isCurrent` says whether
    // the person is acting in it at this moment (a click or key of theirs is being handled there),
    // `tell` shows the message there.
    void addPlace(QObject* window, std::function<bool()> isCurrent, std::function<void(const QString&)> tell);

    // What the person is told: why the settings cannot be kept, in words, and that changes last
    // until the program quits.
    static QString message(const PreferencesWriteObstacle& obstacle);

    bool hasTold() const { return m_told; }

private:
    struct Place {
        QPointer<QObject> window;
        std::function<bool()> isCurrent;
        std::function<void(const QString&)> tell;
    };

    void follow(const QString& key);
    void tellOnce();

    Preferences& m_preferences;
    QList<Place> m_places;
    // Where the last setting was changed, while waiting to hear whether it was kept.
    QPointer<QObject> m_changedIn;
    bool m_told = false;
};
