/*
 * Asks the desktop portal for a screenshot over D-Bus and waits for its answer in a local event
 * loop. The request's path is worked out beforehand so that listening starts before the call goes
 * out. From then on the answer, a failed call, the watchdog or the caller's stop check ends the
 * loop, and what was recorded by then decides the result. A successful answer names a file, which
 * is read into an image and, if it is our own temporary file, deleted.
 */
#include "Platform/PortalScreenshotTool.h"

#include "Platform/PortalRequestPath.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCall>
#include <QDBusPendingCallWatcher>
#include <QDBusReply>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QTimer>
#include <QUrl>
#include <QUuid>
#include <unistd.h>

namespace {

constexpr int portalStopCheckMs = 50;
constexpr int portalProbeTimeoutMs = 5000;
constexpr int portalCloseTimeoutMs = 1000;

enum PortalAnswer : uint { portalSuccess = 0, portalCancelled = 1 };

ScreenshotResult portalResult(ScreenshotResult::Status status, const QString& error = {}) {
    return {status, {}, error};
}

bool listen(QDBusConnection& bus, const QString& requestPath, PortalResponse& response) {
    return bus.connect(QLatin1String(PortalScreenshotTool::service), requestPath,
                       QLatin1String(PortalScreenshotTool::requestInterface), QStringLiteral("Response"),
                       &response, SLOT(receive(uint, QVariantMap)));
}

// The arguments must match those of `listen` exactly, or the connection stays in place.
void stopListening(QDBusConnection& bus, const QString& requestPath, PortalResponse& response) {
    bus.disconnect(QLatin1String(PortalScreenshotTool::service), requestPath,
                   QLatin1String(PortalScreenshotTool::requestInterface), QStringLiteral("Response"),
                   &response, SLOT(receive(uint, QVariantMap)));
}

// Waits at most a second, and the reply is ignored: the request has been given up whether or not
// the portal confirms.
void closeRequest(QDBusConnection& bus, const QString& requestPath) {
    bus.call(QDBusMessage::createMethodCall(QLatin1String(PortalScreenshotTool::service), requestPath,
                                            QLatin1String(PortalScreenshotTool::requestInterface),
                                            QStringLiteral("Close")),
             QDBus::Block, portalCloseTimeoutMs);
}

// Both paths are canonical, so links on the way cannot mislead the comparison. The added slash
// keeps a sibling out: with /tmp as the folder, /tmpfiles/a.png does not match. A missing file has
// an empty canonical path and gives false.
bool isInTemporaryFolder(const QFileInfo& file) {
    const QString temporary = QDir(QDir::tempPath()).canonicalPath();
    return !temporary.isEmpty() && file.canonicalFilePath().startsWith(temporary + QLatin1Char('/'));
}

// The portal's picture: a local file only. A file the portal left in the temporary folder is
// ours to remove once read; anywhere else (the Pictures folder) it is the user's.
ScreenshotResult readPortalPicture(const QVariantMap& results) {
    const QUrl uri(results.value(QStringLiteral("uri")).toString());
    if (!uri.isLocalFile()) {
        return portalResult(ScreenshotResult::Status::failed,
                            QStringLiteral("The desktop's screenshot service gave no picture file."));
    }
    const QString path = uri.toLocalFile();
    const QFileInfo file(path);
    // The picture has to be in memory before the removal below. `isFile` keeps folders, pipes and
    // devices from being opened.
    const QImage picture = file.isFile() ? readScreenshotFile(path) : QImage();
    // All four conditions must hold before anything is deleted: a regular file, not reached
    // through a link, owned by this user and inside the temporary folder. A file that could not be
    // decoded is removed too.
    if (file.isFile() && !file.isSymLink() && file.ownerId() == ::getuid() && isInTemporaryFolder(file)) {
        QFile::remove(path);
    }
    if (picture.isNull()) {
        return portalResult(
            ScreenshotResult::Status::failed,
            QStringLiteral("The desktop's screenshot service wrote no picture that can be read."));
    }
    return {ScreenshotResult::Status::captured, picture, {}};
}

} // namespace

void PortalResponse::receive(uint response, const QVariantMap& answer) {
    // The first answer stands; a later one neither replaces the results nor emits `received`
    // again.
    if (answered) {
        return;
    }
    answered = true;
    code = response;
    results = answer;
    Q_EMIT received();
}

PortalScreenshotTool::PortalScreenshotTool(QDBusConnection bus) : PortalScreenshotTool(std::move(bus), {}) {}

PortalScreenshotTool::PortalScreenshotTool(QDBusConnection bus, Timeouts timeouts)
    : m_bus(std::move(bus)), m_timeouts(timeouts) {}

// Blocks the calling thread while it asks the bus, up to five seconds for the probe alone.
bool PortalScreenshotTool::isOffered(const QDBusConnection& bus) {
    if (!bus.isConnected() || !bus.interface()) {
        return false;
    }
    const QString name = QLatin1String(service);
    const QDBusReply<QStringList> activatable = bus.interface()->activatableServiceNames();
    // A portal that is not running yet still counts when the bus can start it on demand; the probe
    // below then does so.
    if (!bus.interface()->isServiceRegistered(name) &&
        !(activatable.isValid() && activatable.value().contains(name))) {
        return false;
    }
    // A portal without a screenshot backend (some wlroots set-ups) has no such interface.
    QDBusMessage probe = QDBusMessage::createMethodCall(
        name, QLatin1String(path), QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    probe << QLatin1String(screenshotInterface) << QStringLiteral("version");
    // Only the kind of reply matters, not the version number: an error or a timeout means
    // screenshots are not offered.
    return bus.call(probe, QDBus::Block, portalProbeTimeoutMs).type() == QDBusMessage::ReplyMessage;
}

ScreenshotResult PortalScreenshotTool::take(const ScreenshotRequest& request) {
    return take(request, [] { return false; });
}

// Blocks until there is a result, yet events of this thread keep being handled meanwhile, so other
// code on it can run during the call.
ScreenshotResult PortalScreenshotTool::take(const ScreenshotRequest& request,
                                            const std::function<bool()>& stopRequested) {
    if (!m_bus.isConnected()) {
        return portalResult(
            ScreenshotResult::Status::unavailable,
            QStringLiteral("There is no session bus to reach the desktop's screenshot service."));
    }
    const bool interactive = request.mode != ScreenshotRequest::Mode::screen;
    // `Id128` writes the UUID as 32 hex digits without braces or dashes. The token becomes part of
    // an object path, where D-Bus allows only letters, digits and underscores.
    const QString token = QStringLiteral("vistrola") + QUuid::createUuid().toString(QUuid::Id128);
    QString requestPath = portalObjectPath(m_bus, token);

    // Answers are waited for in an event loop of this thread, which may be a worker's.
    PortalResponse response;
    QEventLoop loop;
    QObject::connect(&response, &PortalResponse::received, &loop, &QEventLoop::quit);
    listen(m_bus, requestPath, response);

    QDBusMessage call =
        QDBusMessage::createMethodCall(QLatin1String(service), QLatin1String(path),
                                       QLatin1String(screenshotInterface), QStringLiteral("Screenshot"));
    const QVariantMap options{{QStringLiteral("handle_token"), token},
                              {QStringLiteral("modal"), true},
                              {QStringLiteral("interactive"), interactive}};
    call << QString() << options;
    // The reply to this call carries only the request's handle; the picture comes later with the
    // Response signal. So a finished call ends the loop only when it failed.
    QDBusPendingCallWatcher pending(m_bus.asyncCall(call, -1));
    QString callError;
    QObject::connect(&pending, &QDBusPendingCallWatcher::finished, &loop, [&] {
        if (pending.isError()) {
            callError = pending.error().message();
            loop.quit();
            return;
        }
        // Older portals name the request differently: listen where it really is.
        const QString handle = pending.reply().arguments().value(0).value<QDBusObjectPath>().path();
        // `requestPath` is updated as well, because `stopListening` and `closeRequest` below must
        // address the request actually in use.
        if (!handle.isEmpty() && handle != requestPath && !response.answered) {
            stopListening(m_bus, requestPath, response);
            requestPath = handle;
            listen(m_bus, requestPath, response);
        }
    });

    bool stopped = false;
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, &loop, &QEventLoop::quit);
    watchdog.start(interactive ? m_timeouts.interactiveMs : m_timeouts.plainMs);
    QTimer stopCheck;
    // `stopRequested` runs on this thread, about every 50 ms while the loop runs. `stopped` is
    // kept so that the message can tell a stop from a timeout.
    QObject::connect(&stopCheck, &QTimer::timeout, &loop, [&] {
        if (stopRequested()) {
            stopped = true;
            loop.quit();
        }
    });
    stopCheck.start(portalStopCheckMs);

    // A quit sent before `exec` has no effect, so entering the loop with the answer already there
    // would wait for the watchdog.
    if (!response.answered) {
        loop.exec();
    }
    stopListening(m_bus, requestPath, response);

    // Checked before the missing answer: a failed call leaves `answered` false too, and would
    // otherwise be reported as a timeout with a request to close.
    if (!callError.isEmpty()) {
        return portalResult(ScreenshotResult::Status::unavailable,
                            QStringLiteral("The desktop's screenshot service could not be asked: ") +
                                callError);
    }
    // Reached through the watchdog or the stop check. The portal may still be showing its dialog,
    // so the request is closed rather than just forgotten.
    if (!response.answered) {
        closeRequest(m_bus, requestPath);
        return portalResult(ScreenshotResult::Status::failed,
                            stopped
                                ? QStringLiteral("The capture was stopped.")
                                : QStringLiteral("The desktop's screenshot service did not answer in time."));
    }
    // Code 0 goes on to read the file, which can still fail; 1 is a cancel and carries no error
    // text; any other code, such as 2, falls through to the refusal below.
    switch (response.code) {
    case portalSuccess:
        return readPortalPicture(response.results);
    case portalCancelled:
        return portalResult(ScreenshotResult::Status::cancelled);
    default:
        break;
    }
    return portalResult(
        ScreenshotResult::Status::refused,
        QStringLiteral("The desktop refused to let Vistrola take a screenshot. Allow screenshots "
                       "for Vistrola in your desktop's privacy settings, then try again."));
}
