#pragma once

#include "Capture/CapturePreferences.h"

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// Captures asked for from outside the running program: the commands a person binds to keys in the
// desktop's own keyboard settings where programs cannot take system-wide keys (Wayland without the
// GlobalShortcuts portal). `vistrola --capture=area` (or window, screen) asks the running program
// over the session bus to begin that capture in its editor flow, onto a new canvas as the capture
// keys do; when no program runs, it starts the editor and begins the capture there. The command
// line's own `vistrola capture …` stays a command of its own.
namespace CaptureRequests {

inline constexpr const char* busName = "app.vistrola.Vistrola";
inline constexpr const char* objectPath = "/app/vistrola/Capture";
inline constexpr const char* interfaceName = "app.vistrola.Capture";

// The kind of `--capture=<kind>` among the editor's arguments; nothing when absent or unknown.
std::optional<CaptureKind> requestedKind(const QStringList& arguments);
// The command that begins a capture of this kind in the running program.
QString bindingCommand(CaptureKind kind);

using Begin = std::function<void(CaptureKind)>;

// Asks a running program to capture; false when none answers.
bool askRunningProgram(CaptureKind kind, QDBusConnection bus = QDBusConnection::sessionBus());
// Offers the capture method on the bus for as long as `parent` lives, beginning captures with
// `begin`; false when the bus is missing or another program holds the name.
bool serve(QObject* parent, Begin begin, QDBusConnection bus = QDBusConnection::sessionBus());

} // namespace CaptureRequests

// The object on the bus: Capture("area"|"window"|"screen").
class CaptureRequestService : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "app.vistrola.Capture")

public:
    CaptureRequestService(CaptureRequests::Begin begin, QObject* parent)
        : QObject(parent), m_begin(std::move(begin)) {}

public Q_SLOTS:
    // Unknown kinds are ignored; the bus is the user's own, so any of their programs may ask.
    void Capture(const QString& kind);

private:
    CaptureRequests::Begin m_begin;
};
