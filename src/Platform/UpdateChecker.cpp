/*
 * Runs one feed check at a time over asynchronous network replies and keeps its outcome for the
 * interface. A check moves the result to `checking`, sends the request and starts a deadline; the
 * size, redirect, deadline and reply handlers then all lead to `finish`, where the first of them
 * settles the result. The time is saved only when preferences were attached, so `keepLastCheckIn`
 * has to come before the checks it should record. Listeners hear `changed` at both ends of a check
 * and `checked` at its end.
 */
#include "Platform/UpdateChecker.h"

#include "Platform/MediumDateTime.h"
#include "Platform/Preferences.h"
#include "Version.h"

#include <QNetworkReply>
#include <QSslConfiguration>
#include <cstdio>

namespace {

constexpr int maxFeedRedirects = 3;

void logToStandardError(const QString& line) {
    std::fprintf(stderr, "%s\n", qPrintable(line));
}

QString kibibytes(qint64 bytes) {
    return QStringLiteral("%1 KiB").arg(bytes / 1024);
}

} // namespace

UpdateChecker::UpdateChecker(const QString& feedAddress, QString currentVersion, Limits limits, Log log,
                             QObject* parent)
    : QObject(parent), m_currentVersion(std::move(currentVersion)), m_limits(limits) {
    m_deadline.setSingleShot(true);
    // Aborting makes the reply emit `finished`, so a timeout ends in `readReply` like other
    // outcomes.
    connect(&m_deadline, &QTimer::timeout, this, [this] {
        if (m_reply) {
            m_reply->abort();
        }
    });
    // A blank address leaves the availability at `withoutFeed`, which `canCheckForUpdates` refuses
    // just as it does a failed start.
    if (feedAddress.trimmed().isEmpty()) {
        return;
    }
    const QUrl feed(feedAddress.trimmed(), QUrl::StrictMode);
    if (!feed.isValid() || feed.scheme() != QLatin1String("https") || feed.host().isEmpty()) {
        m_availability = Availability::startFailed;
        (log ? log : logToStandardError)(
            QStringLiteral("Vistrola: the updater could not start, so updates are off: the feed address "
                           "\u201C%1\u201D is not an https address.")
                .arg(feedAddress));
        return;
    }
    m_feed = feed;
    m_availability = Availability::running;
}

UpdateChecker& UpdateChecker::shared() {
    // Never released: it outlives the application object, whose network it would touch at exit.
    static UpdateChecker* const checker = [] {
        auto* made =
            new UpdateChecker(QStringLiteral(VISTROLA_UPDATE_FEED), QStringLiteral(VISTROLA_VERSION));
        made->keepLastCheckIn(Preferences::shared());
        return made;
    }();
    return *checker;
}

void UpdateChecker::keepLastCheckIn(Preferences& preferences) {
    m_preferences = &preferences;
    // A missing or unreadable stored time leaves the date as it was, and no signal goes out.
    const QDateTime stored = QDateTime::fromString(
        preferences.stringValue(QLatin1String(lastCheckKey)).value_or(QString()), Qt::ISODate);
    if (stored.isValid()) {
        m_lastCheckDate = stored.toLocalTime();
        Q_EMIT changed();
    }
}

bool UpdateChecker::isBackgroundCheckDue(const std::optional<QDateTime>& lastCheck, const QDateTime& now) {
    constexpr qint64 daySeconds = 24 * 60 * 60;
    if (!lastCheck) {
        return true;
    }
    // A day is counted in elapsed seconds: 86399 is not yet due, 86400 is.
    const qint64 since = lastCheck->secsTo(now);
    return since < 0 || since >= daySeconds;
}

bool UpdateChecker::canCheckForUpdates() const {
    return m_availability == Availability::running && m_result != Result::checking;
}

void UpdateChecker::addTrustedCertificates(const QList<QSslCertificate>& certificates) {
    m_trusted += certificates;
}

void UpdateChecker::checkForUpdates() {
    startCheck(true);
}

void UpdateChecker::checkInBackground() {
    startCheck(false);
}

void UpdateChecker::startCheck(bool askedByUser) {
    if (!canCheckForUpdates()) {
        return;
    }
    m_askedByUser = askedByUser;
    QNetworkRequest request(m_feed);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(maxFeedRedirects);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("Vistrola/") + m_currentVersion);
    // Extends the default configuration instead of replacing it, so the certificates trusted by
    // default still count.
    if (!m_trusted.isEmpty()) {
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.addCaCertificates(m_trusted);
        request.setSslConfiguration(tls);
    }
    // Set before `changed` goes out, so a listener that asks for another check from its slot is
    // refused.
    m_result = Result::checking;
    m_newer.reset();
    m_failure.clear();
    Q_EMIT changed();
    m_reply = m_network.get(request);
    m_reply->setReadBufferSize(m_limits.maxBytes + 1);
    connect(m_reply, &QNetworkReply::redirected, this, [this](const QUrl& target) {
        // The policy already refuses https to http; nothing but https is followed at all.
        if (target.scheme() != QLatin1String("https")) {
            finish(Result::failed, QStringLiteral("The update feed moved to an address that is not https."));
        }
    });
    // A declared length over the limit ends the check early; a reply without that header is caught
    // by the count of received bytes below.
    connect(m_reply, &QNetworkReply::metaDataChanged, this, [this] {
        const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > m_limits.maxBytes) {
            finish(Result::failed,
                   QStringLiteral("The update feed is larger than %1.").arg(kibibytes(m_limits.maxBytes)));
        }
    });
    connect(m_reply, &QNetworkReply::downloadProgress, this, [this](qint64 received, qint64) {
        if (received > m_limits.maxBytes) {
            finish(Result::failed,
                   QStringLiteral("The update feed is larger than %1.").arg(kibibytes(m_limits.maxBytes)));
        }
    });
    connect(m_reply, &QNetworkReply::finished, this, &UpdateChecker::readReply);
    m_deadline.start(m_limits.timeoutMs);
}

void UpdateChecker::readReply() {
    if (!m_reply || m_result != Result::checking) {
        return;
    }
    QNetworkReply& reply = *m_reply;
    // A single-shot timer is inactive once it has fired, so a cancelled reply with no running
    // deadline is a timeout.
    if (reply.error() == QNetworkReply::OperationCanceledError && !m_deadline.isActive()) {
        finish(Result::failed, QStringLiteral("The update feed did not answer in time."));
        return;
    }
    if (reply.error() != QNetworkReply::NoError) {
        finish(Result::failed, reply.errorString());
        return;
    }
    // Asks for one byte more than allowed: with a limit of 65536, getting 65537 proves the feed
    // too long, while exactly 65536 passes.
    const QByteArray bytes = reply.read(m_limits.maxBytes + 1);
    if (bytes.size() > m_limits.maxBytes) {
        finish(Result::failed,
               QStringLiteral("The update feed is larger than %1.").arg(kibibytes(m_limits.maxBytes)));
        return;
    }
    const std::optional<UpdateFeedEntry> entry = parseUpdateFeed(bytes);
    if (!entry) {
        finish(Result::failed, QStringLiteral("The update feed could not be read."));
        return;
    }
    // `compareVersions` needs two version texts. The feed's was checked while parsing, the running
    // one is checked here; when it is something like "1.4-beta", the outcome is up to date.
    if (isVersionText(m_currentVersion) && compareVersions(entry->version, m_currentVersion) > 0) {
        m_newer = entry;
        finish(Result::updateAvailable);
    } else {
        finish(Result::upToDate);
    }
}

// Settles the running check once; a later call finds the result no longer `checking` and returns.
// A failure counts as a check too, so its time is stored as well.
void UpdateChecker::finish(Result result, const QString& failure) {
    if (m_result != Result::checking) {
        return;
    }
    m_deadline.stop();
    if (m_reply) {
        // The member is cleared and the signals disconnected before `abort`, which would otherwise
        // emit `finished` straight back into `readReply`. Deletion is deferred because this can
        // run inside one of the reply's own signals.
        QNetworkReply* reply = m_reply;
        m_reply = nullptr;
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
    }
    m_result = result;
    m_failure = failure;
    m_lastCheckDate = QDateTime::currentDateTime();
    if (m_preferences) {
        // Kept in UTC so that the stored text names the same moment after a change of time zone.
        m_preferences->setValue(QLatin1String(lastCheckKey), m_lastCheckDate->toUTC().toString(Qt::ISODate));
    }
    Q_EMIT changed();
    Q_EMIT checked(m_askedByUser);
}

QString UpdateChecker::resultText() const {
    switch (m_result) {
    case Result::notChecked:
        return {};
    case Result::checking:
        return QStringLiteral("Checking for updates\u2026");
    case Result::updateAvailable:
        // `readReply` fills `m_newer` before it finishes with this result, and a new check leaves
        // this result before clearing it.
        return QStringLiteral("Vistrola %1 is available.").arg(m_newer->version);
    case Result::upToDate:
        return QStringLiteral("You\u2019re up to date.");
    case Result::failed:
        return QStringLiteral("Couldn\u2019t check for updates: ") + m_failure;
    }
    return {};
}

QString UpdateChecker::statusLine() const {
    const QString version = QStringLiteral("Version ") + m_currentVersion;
    if (!m_lastCheckDate) {
        return version + QStringLiteral(". Not checked yet.");
    }
    return version + QStringLiteral(". Last checked ") + mediumDateShortTime(m_lastCheckDate->toLocalTime()) +
           QLatin1Char('.');
}
