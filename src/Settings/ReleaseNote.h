#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// What changed in one version of Vistrola, as the what's-new card shows it. The notes are compiled
// in; the running version is the application's version ("dev" when it has none).
struct ReleaseNote {
    // The version the note belongs to; also the note's identity.
    QString version;
    // The one-line headline.
    QString title;
    // The points in display order.
    QStringList items;

    // Every note, newest first; built once.
    static const QList<ReleaseNote>& all();
    // The version this program runs as, read afresh at each call; "dev" when none is set.
    static QString currentVersion();
    // The first note of the table whose version is exactly the given one.
    static std::optional<ReleaseNote> noteForVersion(const QString& version,
                                                     const QList<ReleaseNote>& table = all());
    static std::optional<ReleaseNote> noteForCurrentVersion() { return noteForVersion(currentVersion()); }
    // Whether the card is due: never while the welcome card is pending, never for the version last
    // seen, otherwise when the table has a note for the current version.
    static bool shouldShowWhatsNew(const std::optional<QString>& lastSeenVersion, bool welcomePending,
                                   const QString& currentVersion, const QList<ReleaseNote>& table = all());

    friend bool operator==(const ReleaseNote&, const ReleaseNote&) = default;
};
