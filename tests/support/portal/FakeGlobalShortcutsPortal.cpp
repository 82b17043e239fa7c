// A stand-in for the desktop's global-shortcuts portal, for tests: it owns
// org.freedesktop.portal.Desktop on the session bus it is started on (dbus-run-session gives it a
// private one), prints that bus's address on its first line, and answers as its options say:
//   --session 0|2   CreateSession's response: a session, or a refusal
//   --bind 0|2      BindShortcuts' response: the shortcuts bound, or a refusal
//   --log <file>    notes "session" for each CreateSession and "bind <id> <trigger>" for each shortcut
// A line "press <id>" on its standard input sends Activated for that shortcut in the last session.
// It ends when its standard input closes, so a test that goes never leaves it behind.
#include "ServeFakePortal.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QFile>
#include <QSocketNotifier>
#include <QTimer>
#include <cstdio>
#include <unistd.h>

// Outside any namespace: Qt D-Bus finds a slot's argument types by their plain names.
struct Shortcut {
    QString id;
    QVariantMap properties;
};

QDBusArgument& operator<<(QDBusArgument& argument, const Shortcut& shortcut) {
    argument.beginStructure();
    argument << shortcut.id << shortcut.properties;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, Shortcut& shortcut) {
    argument.beginStructure();
    argument >> shortcut.id >> shortcut.properties;
    argument.endStructure();
    return argument;
}

namespace {

struct PortalScript {
    uint session = 0;
    uint bind = 0;
    QString log;
};

void note(const PortalScript& script, const QString& line) {
    QFile log(script.log);
    if (!script.log.isEmpty() && log.open(QIODevice::Append)) {
        log.write(line.toUtf8() + '\n');
    }
}

QString senderPart(const QString& service) {
    QString sender = service.mid(1);
    sender.replace(QLatin1Char('.'), QLatin1Char('_'));
    return sender;
}

} // namespace

Q_DECLARE_METATYPE(Shortcut)

class FakeGlobalShortcutsPortal : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.GlobalShortcuts")
    Q_PROPERTY(uint version READ version)

public:
    explicit FakeGlobalShortcutsPortal(PortalScript script) : m_script(std::move(script)) {}
    uint version() const { return 1; }

    void press(const QString& id) {
        QDBusMessage signal = QDBusMessage::createSignal(
            QStringLiteral("/org/freedesktop/portal/desktop"),
            QStringLiteral("org.freedesktop.portal.GlobalShortcuts"), QStringLiteral("Activated"));
        signal << QVariant::fromValue(QDBusObjectPath(m_session)) << id << qulonglong(0) << QVariantMap();
        QDBusConnection::sessionBus().send(signal);
    }

public Q_SLOTS:
    QDBusObjectPath CreateSession(const QVariantMap& options) {
        note(m_script, QStringLiteral("session"));
        const QString sender = senderPart(message().service());
        const QString request = requestPath(sender, options);
        const QString session =
            QStringLiteral("/org/freedesktop/portal/desktop/session/%1/%2")
                .arg(sender, options.value(QStringLiteral("session_handle_token")).toString());
        QTimer::singleShot(20, this, [this, request, session] {
            if (m_script.session == 0) {
                m_session = session;
            }
            answer(request, m_script.session, {{QStringLiteral("session_handle"), session}});
        });
        return QDBusObjectPath(request);
    }

    QDBusObjectPath BindShortcuts(const QDBusObjectPath& session, const QList<Shortcut>& shortcuts,
                                  const QString& parentWindow, const QVariantMap& options) {
        Q_UNUSED(parentWindow);
        for (const Shortcut& shortcut : shortcuts) {
            note(m_script, QStringLiteral("bind %1 %2 in %3")
                               .arg(shortcut.id,
                                    shortcut.properties.value(QStringLiteral("preferred_trigger")).toString(),
                                    session.path() == m_session ? QStringLiteral("the session")
                                                                : QStringLiteral("another session")));
        }
        const QString request = requestPath(senderPart(message().service()), options);
        QTimer::singleShot(20, this, [this, request] { answer(request, m_script.bind, {}); });
        return QDBusObjectPath(request);
    }

private:
    static QString requestPath(const QString& sender, const QVariantMap& options) {
        return QStringLiteral("/org/freedesktop/portal/desktop/request/%1/%2")
            .arg(sender, options.value(QStringLiteral("handle_token")).toString());
    }

    static void answer(const QString& request, uint code, const QVariantMap& results) {
        QDBusMessage signal = QDBusMessage::createSignal(
            request, QStringLiteral("org.freedesktop.portal.Request"), QStringLiteral("Response"));
        signal << code << results;
        QDBusConnection::sessionBus().send(signal);
    }

    PortalScript m_script;
    QString m_session;
};

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    qDBusRegisterMetaType<Shortcut>();
    qDBusRegisterMetaType<QList<Shortcut>>();
    QCommandLineParser parser;
    const QCommandLineOption session(QStringLiteral("session"), {}, QStringLiteral("code"),
                                     QStringLiteral("0"));
    const QCommandLineOption bind(QStringLiteral("bind"), {}, QStringLiteral("code"), QStringLiteral("0"));
    const QCommandLineOption log(QStringLiteral("log"), {}, QStringLiteral("file"));
    parser.addOptions({session, bind, log});
    parser.process(application);
    FakeGlobalShortcutsPortal portal(
        {parser.value(session).toUInt(), parser.value(bind).toUInt(), parser.value(log)});
    return serveFakePortal(portal, [&portal](const QByteArray& line) {
        if (line.startsWith("press ")) {
            portal.press(QString::fromUtf8(line.mid(6)));
        }
    });
}

#include "FakeGlobalShortcutsPortal.moc"
