/*
 * Passes a PNG to the clipboard program of the running display system, and a path to xdg-open. The
 * public functions report through an optional string: empty means success, otherwise it holds the
 * reason as a phrase without a final full stop. Each action first runs its own availability check,
 * so calling that check beforehand is optional but lets a command fail early. The environment and
 * the search path are looked up anew on each call.
 */
#include "CommandLine/DesktopHandOff.h"

#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

namespace {

struct Program {
    QString name;
    QStringList arguments;
    QString package; // the Debian package that brings it
};

// Limits the wait that starts once the picture has been queued for the program, not the start
// before it.
constexpr int clipboardTimeoutMs = 10000;

// Wayland is tried first because a Wayland session that also runs X programs sets both variables.
// A variable that is set but empty counts as unset.
std::optional<Program> clipboardProgram() {
    if (!qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        return Program{QStringLiteral("wl-copy"),
                       {QStringLiteral("--type"), QStringLiteral("image/png")},
                       QStringLiteral("wl-clipboard")};
    }
    if (!qEnvironmentVariableIsEmpty("DISPLAY")) {
        return Program{QStringLiteral("xclip"),
                       {QStringLiteral("-selection"), QStringLiteral("clipboard"), QStringLiteral("-target"),
                        QStringLiteral("image/png"), QStringLiteral("-in")},
                       QStringLiteral("xclip")};
    }
    return std::nullopt;
}

QString notInstalled(const Program& program) {
    return QStringLiteral("%1 is not installed (install the package “%2”)")
        .arg(program.name, program.package);
}

const Program opener{QStringLiteral("xdg-open"), {}, QStringLiteral("xdg-utils")};

} // namespace

std::optional<QString> clipboardUnavailableReason() {
    const std::optional<Program> program = clipboardProgram();
    if (!program) {
        return QStringLiteral("there is no display (neither DISPLAY nor WAYLAND_DISPLAY is set)");
    }
    if (QStandardPaths::findExecutable(program->name).isEmpty()) {
        return notInstalled(*program);
    }
    return std::nullopt;
}

std::optional<QString> copyPictureToClipboard(const QByteArray& png) {
    if (std::optional<QString> reason = clipboardUnavailableReason()) {
        return reason;
    }
    // The check above returned no reason, which means a program was chosen, so the optional holds
    // a value here.
    const Program program = *clipboardProgram();
    QProcess process;
    process.setProgram(QStandardPaths::findExecutable(program.name));
    process.setArguments(program.arguments);
    // The program stays behind to serve the clipboard: it must not hold our standard streams.
    process.setStandardOutputFile(QProcess::nullDevice());
    process.start();
    if (!process.waitForStarted()) {
        return QStringLiteral("%1 could not start: %2").arg(program.name, process.errorString());
    }
    process.write(png);
    // Marks the end of the input once the queued bytes are sent. Without it the program would go
    // on reading and the wait below would run into its limit.
    process.closeWriteChannel();
    // This wait also pushes the queued picture through the pipe. Both programs normally leave a
    // background process to serve the clipboard, so the one started here ends soon.
    if (!process.waitForFinished(clipboardTimeoutMs)) {
        process.kill();
        // Collects the killed process, so that the QProcess isn't destroyed while it is still
        // running.
        process.waitForFinished();
        return QStringLiteral("%1 did not finish in time").arg(program.name);
    }
    // The exit code means something only after a normal exit, so a crash is tested first. What the
    // program wrote to standard error is added to the reason when there is any.
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        const QString said = QString::fromLocal8Bit(process.readAllStandardError()).trimmed();
        return QStringLiteral("%1 failed%2")
            .arg(program.name, said.isEmpty() ? QString() : QStringLiteral(": ") + said);
    }
    return std::nullopt;
}

std::optional<QString> openerUnavailableReason() {
    if (QStandardPaths::findExecutable(opener.name).isEmpty()) {
        return notInstalled(opener);
    }
    return std::nullopt;
}

std::optional<QString> openWithDefaultProgram(const QString& path) {
    if (std::optional<QString> reason = openerUnavailableReason()) {
        return reason;
    }
    // The path travels as a single argument, so spaces in it need no quoting. Success means only
    // that the opener started; whether it found a program for the file isn't known here.
    if (!QProcess::startDetached(QStandardPaths::findExecutable(opener.name), {path})) {
        return QStringLiteral("%1 could not start").arg(opener.name);
    }
    return std::nullopt;
}
