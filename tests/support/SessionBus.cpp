/*
 * Runs a private dbus-daemon for the life of a PrivateSessionBus and points
 * DBUS_SESSION_BUS_ADDRESS at it. The daemon prints its address on standard output, and the
 * variable changes only once that has been read. Programs started afterwards inherit it, so the
 * bus must be made before them.
 */
#include "support/SessionBus.h"

#include "support/TestApplication.h"

#include <QFile>
#include <csignal>
#include <sys/prctl.h>

QString noSessionBusAddress() {
    return QStringLiteral("unix:path=") + testScratchFolder() + QStringLiteral("/no-session-bus");
}

QString privateSessionBusConfig() {
    const QString path = testScratchFolder() + QStringLiteral("/private-session-bus.conf");
    // Written by the first bus and reused by later ones, as the scratch folder stays the same
    // within a process.
    if (!QFile::exists(path)) {
        QFile file(path);
        if (file.open(QIODevice::WriteOnly)) {
            file.write("<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
                       " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                       "<busconfig>\n"
                       "  <type>session</type>\n"
                       "  <listen>unix:tmpdir=/tmp</listen>\n"
                       "  <policy context=\"default\">\n"
                       "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
                       "    <allow eavesdrop=\"true\"/>\n"
                       "    <allow own=\"*\"/>\n"
                       "  </policy>\n"
                       "</busconfig>\n");
        }
    }
    return path;
}

PrivateSessionBus::PrivateSessionBus() : m_previousAddress(qgetenv("DBUS_SESSION_BUS_ADDRESS")) {
    m_daemon.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Ends with the test, even one that crashes.
    m_daemon.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGTERM); });
    // Without --nofork the daemon would leave the child process that the destructor stops and the
    // death signal is set on.
    m_daemon.start(QStringLiteral("dbus-daemon"),
                   {QStringLiteral("--nofork"), QStringLiteral("--print-address=1"),
                    QStringLiteral("--config-file=") + privateSessionBusConfig()});
    if (!m_daemon.waitForStarted(5000)) {
        return;
    }
    // The address may arrive in pieces, so this waits for a whole line, giving up after 10 s
    // without output.
    while (!m_daemon.canReadLine() && m_daemon.waitForReadyRead(10000)) {
    }
    m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
    if (!m_address.isEmpty()) {
        qputenv("DBUS_SESSION_BUS_ADDRESS", m_address.toUtf8());
    }
}

PrivateSessionBus::~PrivateSessionBus() {
    // A null value means the variable was not set at all, so it is removed again rather than left
    // empty.
    if (m_previousAddress.isNull()) {
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    } else {
        qputenv("DBUS_SESSION_BUS_ADDRESS", m_previousAddress);
    }
    if (m_daemon.state() != QProcess::NotRunning) {
        m_daemon.terminate();
        if (!m_daemon.waitForFinished(5000)) {
            m_daemon.kill();
            m_daemon.waitForFinished(5000);
        }
    }
}
