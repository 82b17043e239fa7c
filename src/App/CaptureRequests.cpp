#include "App/CaptureRequests.h"

#include <QDBusConnection>
#include <QDBusMessage>

namespace {

constexpr int askTimeoutMs = 3000;
const QString captureOption = QStringLiteral("--capture=");

} // namespace

std::optional<CaptureKind> CaptureRequests::requestedKind(const QStringList& arguments) {
    for (const QString& argument : arguments) {
        if (argument.startsWith(captureOption)) {
            return captureKindFromRawValue(argument.mid(captureOption.size()));
        }
    }
    return std::nullopt;
}

QString CaptureRequests::bindingCommand(CaptureKind kind) {
    return QStringLiteral("vistrola ") + captureOption + captureKindRawValue(kind);
}

bool CaptureRequests::askRunningProgram(CaptureKind kind, QDBusConnection bus) {
    if (!bus.isConnected()) {
        return false;
    }
    QDBusMessage call =
        QDBusMessage::createMethodCall(QLatin1String(busName), QLatin1String(objectPath),
                                       QLatin1String(interfaceName), QStringLiteral("Capture"));
    call << captureKindRawValue(kind);
    return bus.call(call, QDBus::BlockWithGui, askTimeoutMs).type() == QDBusMessage::ReplyMessage;
}

bool CaptureRequests::serve(QObject* parent, Begin begin, QDBusConnection bus) {
    if (!bus.isConnected()) {
        return false;
    }
    auto* service = new CaptureRequestService(std::move(begin), parent);
    return bus.registerObject(QLatin1String(objectPath), service, QDBusConnection::ExportAllSlots) &&
           bus.registerService(QLatin1String(busName));
}

void CaptureRequestService::Capture(const QString& kind) {
    if (const std::optional<CaptureKind> known = captureKindFromRawValue(kind)) {
        m_begin(*known);
    }
}
