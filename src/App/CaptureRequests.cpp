/*
 * Finds a capture request among the command-line arguments and passes it to a running program over
 * D-Bus. requestedKind and requestError each stop at the first argument they recognise, so a later
 * `--capture=` never makes up for an unknown kind in an earlier one. The kind travels over the bus
 * as the same raw value the command line carries.
 */
#include "App/CaptureRequests.h"

#include "App/ProgramBus.h"
#include "Capture/CaptureBindingCommand.h"
#include "Platform/ApplicationId.h"

#include <QDBusConnection>
#include <QDBusMessage>

namespace {

constexpr int askTimeoutMs = 3000;
const QString captureOption = QLatin1String(captureRequestOption);

} // namespace

std::optional<CaptureKind> CaptureRequests::requestedKind(const QStringList& arguments) {
    for (const QString& argument : arguments) {
        if (argument.startsWith(captureOption)) {
            return captureKindFromRawValue(argument.mid(captureOption.size()));
        }
    }
    return std::nullopt;
}

QString CaptureRequests::requestError(const QStringList& arguments) {
    for (const QString& argument : arguments) {
        if (argument != QLatin1String("--capture") && !argument.startsWith(captureOption)) {
            continue;
        }
        // A bare `--capture` is shorter than the option with its equals sign, so mid() starts past
        // its end and gives an empty string.
        const QString kind = argument.mid(captureOption.size());
        if (captureKindFromRawValue(kind)) {
            return {};
        }
        const QString asked = argument == QLatin1String("--capture")
                                  ? QStringLiteral("--capture needs a kind")
                                  : QStringLiteral("unknown capture kind \u201C%1\u201D").arg(kind);
        const auto option = [](CaptureKind accepted) {
            return captureOption + captureKindRawValue(accepted);
        };
        return QStringLiteral("%1: use %2, %3 or %4")
            .arg(asked, option(CaptureKind::area), option(CaptureKind::window), option(CaptureKind::screen));
    }
    return {};
}

bool CaptureRequests::askRunningProgram(CaptureKind kind, QDBusConnection bus) {
    if (!bus.isConnected()) {
        return false;
    }
    QDBusMessage call =
        QDBusMessage::createMethodCall(QLatin1String(applicationId), QLatin1String(ProgramBus::objectPath),
                                       QLatin1String(interfaceName), QStringLiteral("Capture"));
    call << captureKindRawValue(kind);
    // BlockWithGui keeps this process handling events while it waits. An error reply gives false
    // just as silence for 3000 ms does, so false alone does not prove that no program runs.
    return bus.call(call, QDBus::BlockWithGui, askTimeoutMs).type() == QDBusMessage::ReplyMessage;
}
