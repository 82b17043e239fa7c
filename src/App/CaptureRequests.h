#pragma once

#include "Capture/CapturePreferences.h"

#include <QDBusConnection>
#include <QString>
#include <QStringList>
#include <optional>

// Captures asked for from outside the running program: the commands a person binds to keys in the
// desktop's own keyboard settings where programs cannot take system-wide keys (Wayland without the
// GlobalShortcuts portal). `vistrola --capture=area` (or window, screen) asks the running program
// over the session bus to begin that capture in its editor flow, onto a new canvas as the capture
// keys do (captureBindingCommand); when no program runs, it starts the editor and begins the capture there.
// The command line's own `vistrola capture …` stays a command of its own.
namespace CaptureRequests {

// The program's object on the bus (see ProgramBus.h) serves this interface.
inline constexpr const char* interfaceName = "app.vistrola.Capture";

// The kind of `--capture=<kind>` among the editor's arguments; nothing when absent or unknown.
std::optional<CaptureKind> requestedKind(const QStringList& arguments);
// What is wrong with a `--capture` among the editor's arguments, naming the kinds it accepts; empty
// when there is none or it names a kind.
QString requestError(const QStringList& arguments);

// Asks a running program to capture; false when none answers.
bool askRunningProgram(CaptureKind kind, QDBusConnection bus = QDBusConnection::sessionBus());

} // namespace CaptureRequests
