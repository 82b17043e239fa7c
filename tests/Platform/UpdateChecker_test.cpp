/*
 * Runs the update checker against a small HTTPS server inside the test process. A test sets the
 * server's next answer, starts a check and lets the event loop run until the result leaves the
 * checking state, because server and checker share one thread. The server's certificate is made
 * afresh for each feed and is accepted after a test hands it to the checker. Other tests need no
 * server: they cover unusable addresses, version comparison and when a background check is due.
 */
#include "Platform/Preferences.h"
#include "Platform/UpdateChecker.h"
#include "support/WaitingAssertions.h"

#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTemporaryDir>
#include <QTimeZone>
#include <gtest/gtest.h>

namespace {

// A feed served over HTTPS on the loopback address with a certificate made for the test.
class LoopbackFeed {
public:
    // What the server does with a request for the feed.
    enum class Answer { body, bodyWithoutLength, silence, redirectToHttp };

    // Any failure to make the certificate returns before listen, so isListening stays false and
    // the tests stop at their first assertion. Key and certificate are written to the temporary
    // folder, which is removed with this object.
    LoopbackFeed() {
        QProcess openssl;
        openssl.start(QStringLiteral("openssl"),
                      {"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
                       "-days", "2", "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1",
                       "-keyout", m_folder.filePath("key.pem"), "-out", m_folder.filePath("cert.pem")});
        if (!openssl.waitForFinished(30000) || openssl.exitCode() != 0) {
            return;
        }
        m_certificates = QSslCertificate::fromPath(m_folder.filePath("cert.pem"));
        QFile keyFile(m_folder.filePath("key.pem"));
        keyFile.open(QIODevice::ReadOnly);
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.setLocalCertificateChain(m_certificates);
        tls.setPrivateKey(QSslKey(keyFile.readAll(), QSsl::Ec));
        m_server.setSslConfiguration(tls);
        // QSslServer queues a connection after its TLS handshake, so answerNext deals with plain
        // HTTP text over an encrypted socket.
        QObject::connect(&m_server, &QTcpServer::pendingConnectionAvailable, [this] { answerNext(); });
        // Port 0 lets the system pick a free port. address() asks the server for that number, so
        // it is of use only after this call.
        m_server.listen(QHostAddress::LocalHost, 0);
    }

    // Both halves matter: the server must accept connections, and there must be a certificate for
    // the checker to trust.
    bool isListening() const { return m_server.isListening() && !m_certificates.isEmpty(); }
    QString address() const {
        return QStringLiteral("https://127.0.0.1:%1/feed.json").arg(m_server.serverPort());
    }
    const QList<QSslCertificate>& certificates() const { return m_certificates; }
    // The answer is looked up when a request arrives, not when the client connects, so call this
    // before starting the check it is meant for. It stays in force until the next call.
    void serve(Answer answer, QByteArray body = {}) {
        m_answer = answer;
        m_body = std::move(body);
    }

private:
    void answerNext() {
        QTcpSocket* socket = m_server.nextPendingConnection();
        if (!socket) {
            return;
        }
        // The socket is also the context object, so the handler goes away together with it.
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
            // The blank line ends the request's headers. For silence the request is read but the
            // connection stays open, which leaves the checker's own time limit as the thing that
            // ends the check.
            if (!socket->readAll().contains("\r\n\r\n") || m_answer == Answer::silence) {
                return;
            }
            QByteArray response;
            if (m_answer == Answer::redirectToHttp) {
                // The target has the same host, port and path, so the step from https to http is
                // what sets it apart from the feed's address.
                response = "HTTP/1.1 302 Found\r\nLocation: http://127.0.0.1:" +
                           QByteArray::number(m_server.serverPort()) +
                           "/feed.json\r\nContent-Length: 0\r\n\r\n";
            } else {
                response = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nConnection: close\r\n";
                // Without Content-Length the end of the body is marked by the closing connection.
                // The client cannot learn the size from the headers and has to count what it
                // receives.
                if (m_answer == Answer::body) {
                    response += "Content-Length: " + QByteArray::number(m_body.size()) + "\r\n";
                }
                response += "\r\n" + m_body;
            }
            socket->write(response);
            // Closes after the pending bytes are written, so the response just queued is not cut
            // off.
            socket->disconnectFromHost();
        });
    }

    QTemporaryDir m_folder;
    QSslServer m_server;
    QList<QSslCertificate> m_certificates;
    Answer m_answer = Answer::body;
    QByteArray m_body;
};

// The arguments are pasted into the JSON without escaping, so they must hold no quotes or
// backslashes.
QByteArray feedOf(const char* version, const char* url = "https://vistrola.example/download") {
    return QByteArrayLiteral("{\"version\": \"") + version + "\", \"url\": \"" + url +
           "\", \"notes\": \"Faster exports\", \"published\": \"2026-12-01\"}";
}

} // namespace

TEST(UpdateChecker, TellsWhatTheFeedSaysAndRefusesWhatItShouldNotRead) {
    LoopbackFeed feed;
    ASSERT_TRUE(feed.isListening()) << "openssl or the loopback server did not come up";
    using Answer = LoopbackFeed::Answer;
    using Result = UpdateChecker::Result;
    struct Case {
        const char* name;
        Answer answer;
        QByteArray body;
        Result result;
        QString text;
    };
    // The notes alone are 70 * 1024 = 71680 bytes, above the 65536 the checker is given below. The
    // JSON is well formed and offers a newer version, so size is the reason to refuse it.
    const QByteArray oversized = "{\"version\": \"9.0\", \"url\": \"https://a.example/\", \"notes\": \"" +
                                 QByteArray(70 * 1024, 'x') + "\"}";
    const Case cases[] = {
        {"newer", Answer::body, feedOf("0.10.0"), Result::updateAvailable, "Vistrola 0.10.0 is available."},
        {"same", Answer::body, feedOf("0.9.0"), Result::upToDate, "You\u2019re up to date."},
        {"same, fewer parts", Answer::body, feedOf("0.9"), Result::upToDate, "You\u2019re up to date."},
        {"older", Answer::body, feedOf("0.8.12"), Result::upToDate, "You\u2019re up to date."},
        {"malformed", Answer::body, "{\"version\": \"1.0\", ", Result::failed,
         "Couldn\u2019t check for updates: The update feed could not be read."},
        {"version not numbers", Answer::body, feedOf("1.0-beta"), Result::failed,
         "Couldn\u2019t check for updates: The update feed could not be read."},
        {"download page not https", Answer::body, feedOf("1.0", "http://vistrola.example/get"),
         Result::failed, "Couldn\u2019t check for updates: The update feed could not be read."},
        {"oversized", Answer::body, oversized, Result::failed,
         "Couldn\u2019t check for updates: The update feed is larger than 64 KiB."},
        {"oversized without a length", Answer::bodyWithoutLength, oversized, Result::failed,
         "Couldn\u2019t check for updates: The update feed is larger than 64 KiB."},
        {"slow",
         Answer::silence,
         {},
         Result::failed,
         "Couldn\u2019t check for updates: The update feed did not answer in time."},
    };
    for (const Case& c : cases) {
        feed.serve(c.answer, c.body);
        // The silent case has to run into its limit, so it gets one second. The others get ten, so
        // that a slow machine does not turn their result into a timeout.
        const int timeoutMs = c.answer == Answer::silence ? 1000 : 10000;
        // With 0.9.0 as the running version, 0.10.0 is newer because 10 is greater than 9,
        // although plain text order would put it first. A fresh checker for each case starts
        // without an earlier check.
        UpdateChecker checker(feed.address(), QStringLiteral("0.9.0"), {64 * 1024, timeoutMs});
        checker.addTrustedCertificates(feed.certificates());
        EXPECT_TRUE(checker.statusLine().endsWith(QLatin1String(". Not checked yet."))) << c.name;
        // This only starts the check. The reply needs the event loop, so the checker is still busy
        // on the next line.
        checker.checkForUpdates();
        EXPECT_FALSE(checker.canCheckForUpdates()) << c.name << ": a check runs";
        ASSERT_EVENTUALLY(checker.result() != Result::checking);
        EXPECT_EQ(checker.result(), c.result) << c.name << ": " << checker.resultText().toStdString();
        EXPECT_EQ(checker.resultText(), c.text) << c.name;
        EXPECT_TRUE(checker.canCheckForUpdates()) << c.name;
        // The time of the check is recorded for failed checks too, since this holds for every case
        // in the table.
        EXPECT_TRUE(checker.statusLine().startsWith(QLatin1String("Version 0.9.0. Last checked "))) << c.name;
    }
}

TEST(UpdateChecker, FollowsNoRedirectAwayFromHttpsAndTrustsNoUnknownCertificate) {
    LoopbackFeed feed;
    ASSERT_TRUE(feed.isListening());
    feed.serve(LoopbackFeed::Answer::redirectToHttp);
    UpdateChecker redirected(feed.address(), QStringLiteral("0.9.0"), {64 * 1024, 10000});
    // The certificate is trusted here, so a failure cannot be blamed on it and must come from the
    // redirect.
    redirected.addTrustedCertificates(feed.certificates());
    redirected.checkForUpdates();
    ASSERT_EVENTUALLY(redirected.result() != UpdateChecker::Result::checking);
    EXPECT_EQ(redirected.result(), UpdateChecker::Result::failed);

    feed.serve(LoopbackFeed::Answer::body, feedOf("5.0"));
    // This checker is not given the certificate. The feed offers 5.0, so an empty newerRelease
    // shows that nothing from the refused connection was used.
    UpdateChecker untrusting(feed.address(), QStringLiteral("0.9.0"), {64 * 1024, 10000});
    untrusting.checkForUpdates();
    ASSERT_EVENTUALLY(untrusting.result() != UpdateChecker::Result::checking);
    EXPECT_EQ(untrusting.result(), UpdateChecker::Result::failed) << "a certificate nobody vouches for";
    EXPECT_FALSE(untrusting.newerRelease());
}

TEST(UpdateChecker, WithoutAFeedOrWithAFeedThatIsNotHttpsThereIsNothingToCheck) {
    struct Case {
        const char* feed;
        UpdateChecker::Availability availability;
        int logLines;
    };
    // A blank address means there is no feed and logs nothing. An address with another scheme, or
    // https without a host, counts as a failed start and logs one line.
    const Case cases[] = {
        {"", UpdateChecker::Availability::withoutFeed, 0},
        {"   ", UpdateChecker::Availability::withoutFeed, 0},
        {"http://127.0.0.1:9/feed.json", UpdateChecker::Availability::startFailed, 1},
        {"file:///etc/passwd", UpdateChecker::Availability::startFailed, 1},
        {"https://", UpdateChecker::Availability::startFailed, 1},
    };
    for (const Case& c : cases) {
        QStringList log;
        UpdateChecker checker(QLatin1String(c.feed), QStringLiteral("0.9.0"), {},
                              [&log](const QString& line) { log.append(line); });
        EXPECT_EQ(checker.availability(), c.availability) << c.feed;
        EXPECT_FALSE(checker.canCheckForUpdates()) << c.feed;
        // An assertion that ends the test, because log[0] is read next and must exist.
        ASSERT_EQ(log.size(), c.logLines) << c.feed;
        if (c.logLines > 0) {
            EXPECT_TRUE(log[0].startsWith(
                QLatin1String("Vistrola: the updater could not start, so updates are off: ")))
                << log[0].toStdString();
        }
        // Asking in spite of canCheckForUpdates being false has no effect: the result does not
        // even pass through checking.
        checker.checkForUpdates();
        EXPECT_EQ(checker.result(), UpdateChecker::Result::notChecked) << c.feed;
    }
}

// Parts compare as numbers, so 1.10 is above 1.9, and missing parts count as zero, so 1.4 equals
// 1.4.0. Among the refused texts are one with five parts and one with an eleven-digit part.
TEST(UpdateFeed, ComparesVersionsPartByPartAsNumbers) {
    EXPECT_GT(compareVersions(QStringLiteral("1.10"), QStringLiteral("1.9")), 0);
    EXPECT_EQ(compareVersions(QStringLiteral("1.4"), QStringLiteral("1.4.0")), 0);
    EXPECT_LT(compareVersions(QStringLiteral("0.9.9"), QStringLiteral("1")), 0);
    for (const char* bad : {"", "1.", ".1", "1..2", "v1", "1.2.3.4.5", "1 .2", "12345678901"}) {
        EXPECT_FALSE(isVersionText(QLatin1String(bad))) << bad;
    }
}

TEST(UpdateChecker, KeepsItsLastCheckAcrossStarts) {
    LoopbackFeed feed;
    ASSERT_TRUE(feed.isListening());
    feed.serve(LoopbackFeed::Answer::body, feedOf("0.9.0"));
    QTemporaryDir folder;
    Preferences store(folder.filePath(QStringLiteral("Vistrola.conf")));

    UpdateChecker first(feed.address(), QStringLiteral("0.9.0"));
    first.addTrustedCertificates(feed.certificates());
    // Connects the checker to the store: an earlier check is read from it and a later one is
    // written to it. It has to come before the check for the time to be kept.
    first.keepLastCheckIn(store);
    EXPECT_FALSE(first.lastCheckDate());
    // The spy must be in place before the check starts, or it could miss the signal.
    QSignalSpy checked(&first, &UpdateChecker::checked);
    first.checkInBackground();
    ASSERT_EVENTUALLY(checked.size() == 1);
    EXPECT_EQ(checked.first().first().toBool(), false) << "nobody asked for this check";
    ASSERT_TRUE(first.lastCheckDate());

    // The next start reads it back, to the second, and says so.
    UpdateChecker next(feed.address(), QStringLiteral("0.9.0"));
    next.keepLastCheckIn(store);
    ASSERT_TRUE(next.lastCheckDate());
    // The stored time may lose its milliseconds: 12:00:05.900 read back as 12:00:05.000 is 900 ms
    // off and still passes.
    EXPECT_LT(std::abs(next.lastCheckDate()->msecsTo(*first.lastCheckDate())), 1000);
    EXPECT_TRUE(next.statusLine().startsWith(QLatin1String("Version 0.9.0. Last checked ")))
        << next.statusLine().toStdString();
    EXPECT_FALSE(UpdateChecker::isBackgroundCheckDue(next.lastCheckDate(), QDateTime::currentDateTime()));

    // A stored time that does not read is no check.
    store.setValue(QLatin1String(UpdateChecker::lastCheckKey), QStringLiteral("yesterday"));
    // A new checker is needed, since the stored text is read when the store is handed over.
    UpdateChecker unread(feed.address(), QStringLiteral("0.9.0"));
    unread.keepLastCheckIn(store);
    EXPECT_FALSE(unread.lastCheckDate());
    EXPECT_TRUE(unread.statusLine().endsWith(QLatin1String(". Not checked yet.")));
}

TEST(UpdateChecker, ACheckNobodyAskedForIsDueOnceADay) {
    // A fixed time in UTC keeps the day at 86400 seconds, with no daylight saving change and no
    // dependence on the real clock.
    const QDateTime now(QDate(2026, 12, 15), QTime(12, 0), QTimeZone::utc());
    const struct {
        const char* name;
        std::optional<QDateTime> lastCheck;
        bool due;
    } cases[] = {
        {"never checked", std::nullopt, true},
        {"an hour ago", now.addSecs(-3600), false},
        {"a minute short of a day", now.addSecs(-24 * 3600 + 60), false},
        {"a day ago", now.addSecs(-24 * 3600), true},
        {"a week ago", now.addDays(-7), true},
        {"in the future: the clock was put back", now.addSecs(3600), true},
    };
    // The limit itself counts as due: 86340 seconds ago is too soon, 86400 is enough. A last check
    // in the future is due at once; otherwise no check would run until the clock had caught up.
    for (const auto& c : cases) {
        EXPECT_EQ(UpdateChecker::isBackgroundCheckDue(c.lastCheck, now), c.due) << c.name;
    }
}
