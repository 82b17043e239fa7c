// A stand-in for the desktop's screenshot portal, for tests: it owns org.freedesktop.portal.Desktop
// on the session bus it is started on (dbus-run-session gives it a private one), prints that bus's
// address on its first line, and answers Screenshot requests as its options say:
//   --response 0|1|2|never   success (with a copy of --picture), cancel, refusal, or no answer
//   --picture <png>          the picture it "takes"
//   --folder <dir>           where it writes the picture (default: the temporary folder)
//   --log <file>             notes each request ("interactive=true") and each Close
// It ends when its standard input closes, so a test that goes never leaves it behind.
#include "ServeFakePortal.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDir>
#include <QFile>
#include <QSocketNotifier>
#include <QTextStream>
#include <QTimer>
#include <QUrl>
#include <cstdio>
#include <unistd.h>

namespace {

struct PortalScript {
    QString response;
    QString picture;
    QString folder;
    QString log;
};

void note(const PortalScript& script, const QString& line) {
    QFile log(script.log);
    if (!script.log.isEmpty() && log.open(QIODevice::Append)) {
        log.write(line.toUtf8() + '\n');
    }
}

} // namespace

class FakeRequest : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Request")

public:
    explicit FakeRequest(const PortalScript& script, QObject* parent) : QObject(parent), m_script(script) {}

public Q_SLOTS:
    void Close() { note(m_script, QStringLiteral("closed")); }

private:
    const PortalScript& m_script;
};

class FakeScreenshotPortal : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Screenshot")
    Q_PROPERTY(uint version READ version)

public:
    explicit FakeScreenshotPortal(PortalScript script) : m_script(std::move(script)) {}
    uint version() const { return 2; }

public Q_SLOTS:
    QDBusObjectPath Screenshot(const QString& parentWindow, const QVariantMap& options) {
        Q_UNUSED(parentWindow);
        note(m_script,
             QStringLiteral("interactive=%1")
                 .arg(options.value(QStringLiteral("interactive")).toBool() ? QStringLiteral("true")
                                                                            : QStringLiteral("false")));
        QString sender = message().service().mid(1);
        sender.replace(QLatin1Char('.'), QLatin1Char('_'));
        const QString path = QStringLiteral("/org/freedesktop/portal/desktop/request/%1/%2")
                                 .arg(sender, options.value(QStringLiteral("handle_token")).toString());
        connection().registerObject(path, new FakeRequest(m_script, this), QDBusConnection::ExportAllSlots);
        if (m_script.response != QLatin1String("never")) {
            QTimer::singleShot(20, this, [this, path] { answer(path); });
        }
        return QDBusObjectPath(path);
    }

private:
    void answer(const QString& path) {
        const uint code = m_script.response.toUInt();
        QVariantMap results;
        if (code == 0) {
            const QString folder = m_script.folder.isEmpty() ? QDir::tempPath() : m_script.folder;
            // Named after this process as well: portals of tests run side by side share a folder.
            const QString copy = QDir(folder).filePath(QStringLiteral("Screenshot-%1-%2.png")
                                                           .arg(QCoreApplication::applicationPid())
                                                           .arg(++m_count));
            QFile::copy(m_script.picture, copy);
            results.insert(QStringLiteral("uri"), QUrl::fromLocalFile(copy).toString());
        }
        QDBusMessage signal = QDBusMessage::createSignal(
            path, QStringLiteral("org.freedesktop.portal.Request"), QStringLiteral("Response"));
        signal << code << results;
        QDBusConnection::sessionBus().send(signal);
    }

    PortalScript m_script;
    int m_count = 0;
};

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    QCommandLineParser parser;
    const QCommandLineOption response(QStringLiteral("response"), {}, QStringLiteral("code"),
                                      QStringLiteral("0"));
    const QCommandLineOption picture(QStringLiteral("picture"), {}, QStringLiteral("png"));
    const QCommandLineOption folder(QStringLiteral("folder"), {}, QStringLiteral("dir"));
    const QCommandLineOption log(QStringLiteral("log"), {}, QStringLiteral("file"));
    parser.addOptions({response, picture, folder, log});
    parser.process(application);
    FakeScreenshotPortal portal(
        {parser.value(response), parser.value(picture), parser.value(folder), parser.value(log)});
    return serveFakePortal(portal);
}

#include "FakeScreenshotPortal.moc"
