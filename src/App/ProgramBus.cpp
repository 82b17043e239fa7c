#include "App/ProgramBus.h"

#include "App/CaptureRequests.h"
#include "App/HandedFiles.h"
#include "Platform/ApplicationId.h"

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QSet>
#include <QTimer>
#include <QUrl>

namespace {

// A running program answers at once (the work itself is queued), unless its main thread hangs.
constexpr int handOverTimeoutMs = 5000;
// Files are answered for once they were looked at, which takes decoding pictures until one reads
// (each within the input limits): a slow answer must not make this start run a second editor.
constexpr int openTimeoutMs = 25000;

// What the desktop passes on so that the running program may take the focus: the launching
// start's activation token (Wayland) or startup id (X11).
QVariantMap launchPlatformData() {
    QVariantMap data;
    if (const QString token = qEnvironmentVariable("XDG_ACTIVATION_TOKEN"); !token.isEmpty()) {
        data.insert(QStringLiteral("activation-token"), token);
    }
    if (const QString startup = qEnvironmentVariable("DESKTOP_STARTUP_ID"); !startup.isEmpty()) {
        data.insert(QStringLiteral("desktop-startup-id"), startup);
    }
    return data;
}

} // namespace

ProgramBus::HandOver ProgramBus::handOver(const LaunchRequest& request, QDBusConnection bus) {
    if (!bus.isConnected()) {
        return {};
    }
    if (request.capture) {
        return {CaptureRequests::askRunningProgram(*request.capture, bus), {}};
    }
    QDBusMessage call = QDBusMessage::createMethodCall(
        QLatin1String(applicationId), QLatin1String(objectPath), QLatin1String(applicationInterface),
        request.paths.isEmpty() ? QStringLiteral("Activate") : QStringLiteral("Open"));
    if (!request.paths.isEmpty()) {
        QStringList addresses;
        for (const QString& path : request.paths) {
            addresses.append(QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded));
        }
        call << addresses;
    }
    call << launchPlatformData();
    const QDBusMessage reply =
        bus.call(call, QDBus::BlockWithGui, request.paths.isEmpty() ? handOverTimeoutMs : openTimeoutMs);
    if (reply.type() == QDBusMessage::ReplyMessage) {
        return {true, {}};
    }
    if (reply.type() == QDBusMessage::ErrorMessage &&
        reply.errorName() == QLatin1String(nothingReadableError)) {
        return {true, reply.errorMessage()};
    }
    return {};
}

ProgramBusService::ProgramBusService(QObject* parent) : QObject(parent) {
    // One at a time, so the files of two requests reach the editor in the order they were asked for.
    m_fileChecks.setMaxThreadCount(1);
    m_fileChecks.setObjectName(QStringLiteral("vistrola.handed-files"));
}

ProgramBusService::Claim ProgramBusService::claim(QDBusConnection bus) {
    if (!bus.isConnected()) {
        return Claim::noBus;
    }
    // The object is served before the name is taken, so no call to the name ever finds it missing.
    new FreedesktopApplicationAdaptor(*this, bus);
    new CaptureRequestAdaptor(*this);
    if (!bus.registerObject(QLatin1String(ProgramBus::objectPath), this)) {
        return Claim::noBus;
    }
    if (bus.registerService(QLatin1String(applicationId))) {
        return Claim::owned;
    }
    bus.unregisterObject(QLatin1String(ProgramBus::objectPath));
    return bus.interface() && bus.interface()->isServiceRegistered(QLatin1String(applicationId))
               ? Claim::heldByAnother
               : Claim::noBus;
}

void ProgramBusService::setRequests(ProgramRequests requests) {
    m_requests = std::move(requests);
    if (!m_requests.activate) {
        return;
    }
    for (const std::function<void()>& work : std::exchange(m_waiting, {})) {
        work();
    }
}

void ProgramBusService::whenReady(std::function<void()> work) {
    if (!m_requests.activate) {
        m_waiting.append(std::move(work));
        return;
    }
    // Never inside the bus call: an open may ask about unsaved changes in a dialog of its own.
    QTimer::singleShot(0, this, std::move(work));
}

void ProgramBusService::takeActivationToken(const QVariantMap& platformData) {
    // Qt's Wayland window activation uses the token of this variable once.
    const QString token = platformData.value(QStringLiteral("activation-token")).toString();
    if (!token.isEmpty()) {
        qputenv("XDG_ACTIVATION_TOKEN", token.toUtf8());
    }
}

void ProgramBusService::activate(const QVariantMap& platformData) {
    takeActivationToken(platformData);
    whenReady([this] { m_requests.activate(); });
}

void ProgramBusService::open(const QStringList& addresses, const QVariantMap& platformData,
                             std::function<void(const std::optional<QString>& refusal)> answer) {
    QPointer<ProgramBusService> self(this);
    m_fileChecks.start([self, addresses, platformData, answer = std::move(answer)] {
        QStringList paths;
        for (const QString& address : addresses) {
            const QUrl url(address);
            if (url.isLocalFile()) {
                paths.append(url.toLocalFile());
            }
        }
        // All of the addresses are read and sorted here: a thousand of them would otherwise hold up
        // the GUI thread.
        const QStringList readable = HandedFiles::readable(paths);
        const QSet<QString> readableSet(readable.begin(), readable.end());
        QStringList refused;
        for (const QString& path : paths) {
            if (!readableSet.contains(path)) {
                refused.append(path);
            }
        }
        // Back on the GUI thread, where the service may be gone by now. The editor starts reading
        // the files at once, while this thread finds out what to answer.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, readable, refused, platformData] {
                if (!self) {
                    return;
                }
                self->takeActivationToken(platformData);
                if (!readable.isEmpty()) {
                    self->whenReady(
                        [service = self.data(), readable] { service->m_requests.open(readable); });
                }
                // The person who chose the files looks at the editor, not at the later start's
                // standard error.
                if (!refused.isEmpty()) {
                    self->whenReady([service = self.data(), refused] {
                        if (service->m_requests.refuse) {
                            service->m_requests.refuse(refused);
                        }
                    });
                }
            },
            Qt::QueuedConnection);
        // A start that hands over only pictures that cannot be opened (damaged, too large) is told
        // so, as one handing over no pictures at all is; the editor names each with its reason. The
        // answer goes from here, since the GUI thread may be busy for seconds with the pictures of an
        // earlier start.
        answer(HandedFiles::opensAny(readable)
                   ? std::nullopt
                   : std::optional(QString::fromUtf8(ProgramBus::nothingReadableMessage)));
    });
}

void ProgramBusService::capture(const QString& kind) {
    if (const std::optional<CaptureKind> known = captureKindFromRawValue(kind)) {
        whenReady([this, known] { m_requests.capture(*known); });
    }
}

FreedesktopApplicationAdaptor::FreedesktopApplicationAdaptor(ProgramBusService& service, QDBusConnection bus)
    : QDBusAbstractAdaptor(&service), m_service(service), m_bus(std::move(bus)) {}

void FreedesktopApplicationAdaptor::Activate(const QVariantMap& platform_data) {
    m_service.activate(platform_data);
}

void FreedesktopApplicationAdaptor::Open(const QStringList& uris, const QVariantMap& platform_data,
                                         const QDBusMessage& message) {
    message.setDelayedReply(true);
    m_service.open(uris, platform_data, [bus = m_bus, message](const std::optional<QString>& refusal) {
        bus.send(refusal ? message.createErrorReply(QLatin1String(ProgramBus::nothingReadableError), *refusal)
                         : message.createReply());
    });
}

void FreedesktopApplicationAdaptor::ActivateAction(const QString& action_name, const QVariantList&,
                                                   const QVariantMap&) {
    const QString capturePrefix = QStringLiteral("capture-");
    if (action_name.startsWith(capturePrefix)) {
        m_service.capture(action_name.mid(capturePrefix.size()));
    }
}

CaptureRequestAdaptor::CaptureRequestAdaptor(ProgramBusService& service)
    : QDBusAbstractAdaptor(&service), m_service(service) {}

void CaptureRequestAdaptor::Capture(const QString& kind) {
    m_service.capture(kind);
}
