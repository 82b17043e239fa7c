#include "App/CaptureRequests.h"

#include "App/ProgramBus.h"
#include "Platform/ApplicationId.h"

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
        QDBusMessage::createMethodCall(QLatin1String(applicationId), QLatin1String(ProgramBus::objectPath),
                                       QLatin1String(interfaceName), QStringLiteral("Capture"));
    call << captureKindRawValue(kind);
    return bus.call(call, QDBus::BlockWithGui, askTimeoutMs).type() == QDBusMessage::ReplyMessage;
}
