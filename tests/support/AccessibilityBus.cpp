#include "support/AccessibilityBus.h"

#include "support/WaitingAssertions.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <csignal>
#include <functional>
#include <sys/prctl.h>

namespace {

// The accessibility bus's address as the launcher gives it on the session bus; empty until it does.
QString askLauncherForAddress() {
    const QString name = QStringLiteral("accessibility-test-session");
    QString address;
    {
        QDBusConnection session =
            QDBusConnection::connectToBus(QString::fromLocal8Bit(qgetenv("DBUS_SESSION_BUS_ADDRESS")), name);
        const QDBusMessage reply = session.call(
            QDBusMessage::createMethodCall(QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
                                           QStringLiteral("org.a11y.Bus"), QStringLiteral("GetAddress")),
            QDBus::Block, 5000);
        if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty()) {
            address = reply.arguments().first().toString();
        }
    }
    QDBusConnection::disconnectFromBus(name);
    return address;
}

// Whether a program reaching `address` finds the registry there.
bool registryAnswersOn(const QString& address) {
    const QString name = QStringLiteral("accessibility-test-bus");
    bool answers = false;
    {
        QDBusConnection bus = QDBusConnection::connectToBus(address, name);
        answers = bus.isConnected() &&
                  bus.interface()->isServiceRegistered(QStringLiteral("org.a11y.atspi.Registry")).value();
    }
    QDBusConnection::disconnectFromBus(name);
    return answers;
}

void startChild(QProcess& process, const QString& program, const QStringList& arguments) {
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Ends with the test, even one that crashes; the launcher then ends the bus it runs.
    process.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGTERM); });
    process.start(program, arguments);
}

void end(QProcess& process) {
    if (process.state() == QProcess::NotRunning) {
        return;
    }
    process.terminate();
    if (!process.waitForFinished(10000)) {
        process.kill();
        process.waitForFinished(10000);
    }
}

} // namespace

AccessibilityBus::~AccessibilityBus() {
    stop();
}

bool AccessibilityBus::start() {
    // Started at once rather than when a program first asks, so that the registry can wait on it.
    startChild(m_launcher, QStringLiteral("/usr/libexec/at-spi-bus-launcher"),
               {QStringLiteral("--launch-immediately")});
    if (!m_launcher.waitForStarted(10000)) {
        m_error = QStringLiteral("at-spi-bus-launcher did not start (package at-spi2-core): ") +
                  m_launcher.errorString();
        return false;
    }
    if (!becomesTrueWithin([this] { return !(m_address = askLauncherForAddress()).isEmpty(); })) {
        m_error = QStringLiteral("the bus launcher never gave the accessibility bus's address");
        return false;
    }
    // The registry owns its name before any program asks for it, so the bus never starts one of
    // its own that would outlive the test.
    startChild(m_registry, QStringLiteral("/usr/libexec/at-spi2-registryd"), {});
    if (!m_registry.waitForStarted(10000)) {
        m_error = QStringLiteral("at-spi2-registryd did not start (package at-spi2-core): ") +
                  m_registry.errorString();
        return false;
    }
    if (!becomesTrueWithin([this] { return registryAnswersOn(m_address); })) {
        m_error = QStringLiteral("the registry never answered on the accessibility bus");
        return false;
    }
    return true;
}

void AccessibilityBus::stop() {
    end(m_registry);
    end(m_launcher);
    if (!m_address.isEmpty()) {
        becomesTrueWithin([this] { return !isReachable(); });
    }
}

bool AccessibilityBus::isReachable() const {
    if (m_address.isEmpty()) {
        return false;
    }
    const QString name = QStringLiteral("accessibility-test-reach");
    bool reachable = false;
    { reachable = QDBusConnection::connectToBus(m_address, name).isConnected(); }
    QDBusConnection::disconnectFromBus(name);
    return reachable;
}
