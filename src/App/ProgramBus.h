#pragma once

#include "App/LaunchRequest.h"

#include <QDBusAbstractAdaptor>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QThreadPool>
#include <QVariantMap>
#include <functional>
#include <optional>

// One running program per user session. The program owns its id ("app.vistrola.Vistrola") on the
// session bus and serves one object there: `org.freedesktop.Application` (Activate, Open,
// ActivateAction) for later starts and the desktop, and `app.vistrola.Capture` for the capture
// commands people bind to keys. A later start hands its files, its capture or a bare raise over and
// ends, so two editors never fight over one profile. Where no session bus exists every start runs
// on its own; the recovery files' ownership keeps their work apart then.
//
// The bus is the user's own, so any of their programs may ask; what arrives is still outside input:
// only local files are taken, only those that read as a canvas or a picture are opened (the others
// are only named to the user), and the reading itself keeps to the input limits.
namespace ProgramBus {

inline constexpr const char* objectPath = "/app/vistrola/Vistrola";
inline constexpr const char* applicationInterface = "org.freedesktop.Application";
// The reply when none of the handed files is something Vistrola opens (a canvas file, or a picture
// that decodes).
inline constexpr const char* nothingReadableMessage = "Vistrola could not read an image from the selection.";
inline constexpr const char* nothingReadableError = "app.vistrola.Vistrola.Error.NothingReadable";

// The outcome of a start that found the program running.
struct HandOver {
    // Nothing answered: this start runs on its own.
    bool answered = false;
    // The running program took the request but refused it, with what to tell the user.
    QString refusal;
};

// Hands the request to the program that owns the name on this bus.
HandOver handOver(const LaunchRequest& request, QDBusConnection bus = QDBusConnection::sessionBus());

} // namespace ProgramBus

// What the running program does for later starts. Requests that arrive before these are set wait.
struct ProgramRequests {
    // Bring the editor forward, opening it when needed.
    std::function<void()> activate;
    // Open these files (canvas files and pictures that read, absolute paths).
    std::function<void(const QStringList&)> open;
    std::function<void(CaptureKind)> capture;
    // Tell the user, where they look, why these files were not opened (absolute paths).
    std::function<void(const QStringList&)> refuse;
};

// The one object of the program on the session bus.
class ProgramBusService : public QObject {
    Q_OBJECT

public:
    enum class Claim {
        owned,         // this program is the one that runs
        heldByAnother, // another program runs: hand over to it
        noBus,         // no session bus: run on its own
    };

    explicit ProgramBusService(QObject* parent = nullptr);

    // Serves the object and takes the name on `bus`; the object leaves the bus again unless owned.
    Claim claim(QDBusConnection bus = QDBusConnection::sessionBus());
    void setRequests(ProgramRequests requests);

    // What the adaptors run.
    void activate(const QVariantMap& platformData);
    // The files are looked at on a thread of their own (a thousand pictures take seconds), and
    // `answer` gets, on that thread, the refusal to reply with, or nothing when something of the files
    // opens (pictures are decoded until one reads). Answers come in the order the requests came.
    void open(const QStringList& addresses, const QVariantMap& platformData,
              std::function<void(const std::optional<QString>& refusal)> answer);
    void capture(const QString& kind);

private:
    void takeActivationToken(const QVariantMap& platformData);
    void whenReady(std::function<void()> work);

    ProgramRequests m_requests;
    QList<std::function<void()>> m_waiting;
    QThreadPool m_fileChecks;
};

// org.freedesktop.Application on the program's object.
class FreedesktopApplicationAdaptor : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Application")

public:
    FreedesktopApplicationAdaptor(ProgramBusService& service, QDBusConnection bus);

public Q_SLOTS:
    void Activate(const QVariantMap& platform_data);
    void Open(const QStringList& uris, const QVariantMap& platform_data, const QDBusMessage& message);
    // "capture-area", "capture-window" and "capture-screen": the desktop entry's actions.
    void ActivateAction(const QString& action_name, const QVariantList& parameter,
                        const QVariantMap& platform_data);

private:
    ProgramBusService& m_service;
    QDBusConnection m_bus;
};

// app.vistrola.Capture on the program's object: Capture("area"|"window"|"screen").
class CaptureRequestAdaptor : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "app.vistrola.Capture")

public:
    explicit CaptureRequestAdaptor(ProgramBusService& service);

public Q_SLOTS:
    // Unknown kinds are ignored.
    void Capture(const QString& kind);

private:
    ProgramBusService& m_service;
};
