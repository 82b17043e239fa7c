#pragma once

#include "support/SessionBus.h"
#include "support/WaitingAssertions.h"

#include <QProcess>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

// A fake portal (the screenshot one unless another program is named) on a private session bus of
// its own (dbus-run-session, starting no services of the machine's), for as long as this object lives.
// `address()` is that bus, for a connection of the test's own or the DBUS_SESSION_BUS_ADDRESS of a program
// under test.
class FakePortalSession {
public:
    explicit FakePortalSession(const QStringList& portalArguments,
                               const QString& portal = QStringLiteral(VISTROLA_FAKE_SCREENSHOT_PORTAL)) {
        m_process.setProgram(QStringLiteral("dbus-run-session"));
        m_process.setArguments(QStringList{QStringLiteral("--config-file=") + privateSessionBusConfig(),
                                           QStringLiteral("--"), portal} +
                               portalArguments);
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start();
        if (m_process.waitForStarted(stateBoundMs)) {
            m_address = QString::fromUtf8(readLine()).trimmed();
        }
    }
    ~FakePortalSession() {
        // The portal ends when its input closes; dbus-run-session then ends its bus.
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished(5000)) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }
    FakePortalSession(const FakePortalSession&) = delete;
    FakePortalSession& operator=(const FakePortalSession&) = delete;

    // Empty when the portal did not come up.
    QString address() const { return m_address; }
    // A line to the portal's standard input, for fakes that take orders there; returns once the
    // portal has done what it asks (a signal it sends is on its way on the bus).
    bool send(const QByteArray& line) {
        m_process.write(line + '\n');
        return m_process.waitForBytesWritten(stateBoundMs) && readLine().trimmed() == "done";
    }

private:
    QByteArray readLine() {
        while (!m_process.canReadLine() && m_process.waitForReadyRead(stateBoundMs)) {
        }
        return m_process.readLine();
    }

    QProcess m_process;
    QString m_address;
};
