#pragma once

#include "Platform/UpdateFeed.h"

#include <QDateTime>
#include <QList>
#include <QNetworkAccessManager>
#include <QObject>
#include <QPointer>
#include <QSslCertificate>
#include <QTimer>
#include <functional>
#include <optional>

class Preferences;
class QNetworkReply;

// How much of the feed is read, and for how long.
struct UpdateFeedLimits {
    qint64 maxBytes = 64 * 1024;
    int timeoutMs = 10000;
};

// Looks for a newer Vistrola in the update feed the build was configured with, and only tells: it
// never downloads or runs anything. The feed is read over HTTPS only (a redirect never leaves it),
// at most `Limits::maxBytes` of it and within `Limits::timeout`, and strictly (UpdateFeed.h).
//
// A build without a feed address has no updater: nothing to check, nothing logged. An address that
// is not an https address is a failed start: one line on the log, and the interface is as without
// a feed. The state is settled when the checker is made and lasts for the process.
class UpdateChecker : public QObject {
    Q_OBJECT

public:
    enum class Availability { withoutFeed, startFailed, running };
    enum class Result { notChecked, checking, updateAvailable, upToDate, failed };

    using Limits = UpdateFeedLimits;
    using Log = std::function<void(const QString&)>;

    // Where the time of the last check is kept between starts.
    static constexpr const char* lastCheckKey = "vistrola.updates.lastCheck";
    // The switch for checks nobody asked for; off unless the person turns it on.
    static constexpr const char* automaticChecksKey = "vistrola.updates.automaticChecks";

    // The feed address and the version that runs; `log` takes the start-failure line (standard
    // error by default).
    UpdateChecker(const QString& feedAddress, QString currentVersion, Limits limits = {}, Log log = {},
                  QObject* parent = nullptr);

    // The checker of the process, with the build's feed address; it keeps its last check in the
    // user's preferences.
    static UpdateChecker& shared();

    // Reads the last check's time from `preferences` and keeps every later one there.
    void keepLastCheckIn(Preferences& preferences);

    Availability availability() const { return m_availability; }
    bool canCheckForUpdates() const;
    std::optional<QDateTime> lastCheckDate() const { return m_lastCheckDate; }
    Result result() const { return m_result; }
    // The newest release after a check that found one.
    const std::optional<UpdateFeedEntry>& newerRelease() const { return m_newer; }
    // Why the last check failed.
    QString failure() const { return m_failure; }
    QString currentVersion() const { return m_currentVersion; }

    // What the last check found, for the user: "Vistrola 1.4.0 is available.", "You’re up to date."…
    QString resultText() const;
    // "Version 0.1.0. Not checked yet." or "Version 0.1.0. Last checked <medium date, short time>."
    QString statusLine() const;

    // Starts a check the person asked for, whose end is told whatever it found; does nothing while
    // one runs or without an updater.
    void checkForUpdates();
    // Starts a check nobody asked for, of which only a newer version is worth telling.
    void checkInBackground();
    // Whether a check nobody asked for is due: never checked, the last one a day or more ago, or a
    // last check in the future (the clock was put back).
    static bool isBackgroundCheckDue(const std::optional<QDateTime>& lastCheck, const QDateTime& now);

    // For tests: certificates to trust beside the system's.
    void addTrustedCertificates(const QList<QSslCertificate>& certificates);

Q_SIGNALS:
    void changed();
    // A check ended (found, up to date, or failed); `askedByUser` when it came from checkForUpdates.
    void checked(bool askedByUser);

private:
    void startCheck(bool askedByUser);
    void finish(Result result, const QString& failure = {});
    void readReply();

    QString m_currentVersion;
    Limits m_limits;
    QUrl m_feed;
    Availability m_availability = Availability::withoutFeed;
    Result m_result = Result::notChecked;
    bool m_askedByUser = false;
    std::optional<QDateTime> m_lastCheckDate;
    std::optional<UpdateFeedEntry> m_newer;
    QString m_failure;
    QPointer<Preferences> m_preferences;
    QNetworkAccessManager m_network;
    QPointer<QNetworkReply> m_reply;
    QTimer m_deadline;
    QList<QSslCertificate> m_trusted;
};
