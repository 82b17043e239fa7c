/*
 * Takes a screenshot through the desktop portal where a Wayland session offers one, and otherwise
 * by running command-line tools that write a PNG into a temporary folder. A request goes from
 * take() to takeInPrivateFolder(), which picks the commands; shoot() runs them in order through
 * runProgram(), passes one step's output to the next as arguments and turns the ending into a
 * result status. The picture is loaded into memory before the folder is removed. One StopSignals
 * object spans the whole capture and is polled before and during tool runs.
 */
#include "Platform/ScreenshotTool.h"

#include "Platform/InputLimits.h"
#include "Platform/PortalScreenshotTool.h"
#include "Platform/StopSignals.h"
#include "Platform/WindowFrameExtents.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImageReader>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUuid>
#include <functional>

namespace {

ScreenshotTool* replacementTool = nullptr;

// A selection may wait on the user for a while; a tool that hangs longer than this is given up.
constexpr int interactiveTimeoutMs = 10 * 60 * 1000;
// For runs with no selection to wait on: a whole screen, one display, or a window whose id is
// already known.
constexpr int plainTimeoutMs = 60 * 1000;
// How often a wait on a tool looks whether the program was asked to stop, and how long a tool asked
// to end is given before it is killed.
constexpr int stopCheckMs = 50;
constexpr int endGraceMs = 1000;

// How one program run ended. The defaults describe a run that started but did not finish;
// `started` is cleared when the program is missing or will not start, which shoot() reports as
// unavailable rather than failed.
struct Run {
    bool finished = false;
    int exitCode = -1;
    QByteArray out;
    QString err;
    QString failure; // set when the program could not run to its end
    bool started = true;
};

ScreenshotResult failed(const QString& error) {
    return {ScreenshotResult::Status::failed, {}, error};
}

ScreenshotResult unavailable(const QString& error) {
    return {ScreenshotResult::Status::unavailable, {}, error};
}

ScreenshotResult cancelled() {
    return {ScreenshotResult::Status::cancelled, {}, {}};
}

QString missingProgram(const ScreenshotCommand& command) {
    return QStringLiteral(
               "Capturing needs %1, which is not installed. Install the package “%2” and try again.")
        .arg(command.program, command.package);
}

// Ends the tool: asked first, killed when it does not listen.
void endProgram(QProcess& process) {
    process.terminate();
    if (!process.waitForFinished(endGraceMs)) {
        process.kill();
        // Waits for the killed child to be reaped, so that the QProcess is not destroyed while its
        // program still runs.
        process.waitForFinished();
    }
}

Run runProgram(const ScreenshotCommand& command, int timeoutMs, const StopSignals& stop) {
    Run run;
    const QString path = QStandardPaths::findExecutable(command.program);
    if (path.isEmpty()) {
        run.failure = missingProgram(command);
        run.started = false;
        return run;
    }
    QProcess process;
    process.setProgram(path);
    process.setArguments(command.arguments);
    process.start();
    if (!process.waitForStarted()) {
        run.failure = QStringLiteral("Could not start %1: %2").arg(command.program, process.errorString());
        run.started = false;
        return run;
    }
    QElapsedTimer waited;
    waited.start();
    // The state is tested first because waitForFinished() also returns false for a process that
    // has already ended. Each turn waits at most 50 ms, so a stop signal or a passed time limit is
    // noticed soon after it happens.
    while (process.state() != QProcess::NotRunning && !process.waitForFinished(stopCheckMs)) {
        if (stop.caught() != 0) {
            endProgram(process);
            run.failure = QStringLiteral("The capture was stopped.");
            return run;
        }
        if (waited.elapsed() > timeoutMs) {
            endProgram(process);
            run.failure = QStringLiteral("%1 did not finish in time.").arg(command.program);
            return run;
        }
    }
    // A crash leaves `finished` false and sets `failure` below; a normal exit with a non-zero code
    // counts as finished, and the caller judges the code.
    run.finished = process.exitStatus() == QProcess::NormalExit;
    run.exitCode = process.exitCode();
    run.out = process.readAllStandardOutput();
    run.err = QString::fromLocal8Bit(process.readAllStandardError()).trimmed();
    if (!run.finished) {
        run.failure = QStringLiteral("%1 stopped unexpectedly.").arg(command.program);
    }
    return run;
}

// The selection tools say so on standard error when the user backs out (Escape, a right click).
bool userBackedOut(const Run& run) {
    // Lower case makes the match independent of the tool's capitals: "Selection cancelled" with
    // exit code 1 counts as backing out, while the same words with exit code 0 do not.
    const QString text = run.err.toLower();
    return run.finished && run.exitCode != 0 &&
           (text.contains(QLatin1String("cancel")) || text.contains(QLatin1String("aborted")));
}

QString toolFailure(const QString& program, const Run& run) {
    if (!run.failure.isEmpty()) {
        return run.failure;
    }
    // The last line of the tool's own words is the one that says what went wrong.
    const QStringList lines = run.err.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Error output of "warning\nno such window" gives "no such window"; with no error output and
    // exit code 2 the reason is "exit status 2".
    QString reason =
        lines.isEmpty() ? QStringLiteral("exit status %1").arg(run.exitCode) : lines.last().trimmed();
    // Both texts go into one arg() call, so a "%1" inside the tool's own message is not taken for
    // a placeholder.
    return QStringLiteral("%1 failed: %2").arg(program, reason);
}

// Runs the commands in order; each may use what the one before printed (a window id, a geometry).
ScreenshotResult shoot(const QList<ScreenshotCommand>& steps, const QString& outputPath, bool interactive,
                       const StopSignals& stop,
                       const std::function<QStringList(const QByteArray&)>& argumentsFromSelection) {
    QByteArray selection;
    for (qsizetype index = 0; index < steps.size(); ++index) {
        // A signal may arrive after one tool has ended and before the next starts; without this
        // check another tool would be started first.
        if (stop.caught() != 0) {
            return failed(QStringLiteral("The capture was stopped."));
        }
        ScreenshotCommand command = steps.at(index);
        if (index > 0 && argumentsFromSelection) {
            // The earlier step's text goes in front of the command's own arguments, and the output
            // path is appended after them, so the path stays last as the capture tools expect.
            command.arguments = argumentsFromSelection(selection) + command.arguments;
        }
        const bool last = index == steps.size() - 1;
        if (last) {
            command.arguments.append(outputPath);
        }
        const Run run = runProgram(command, interactive ? interactiveTimeoutMs : plainTimeoutMs, stop);
        // Backing out also gives a non-zero exit code, so it has to be recognised before the
        // failure checks below.
        if (userBackedOut(run)) {
            return cancelled();
        }
        // A program that did not start has `failure` set as well; testing `started` first keeps it
        // from being reported as a plain failure.
        if (!run.started) {
            return unavailable(run.failure);
        }
        if (!run.failure.isEmpty() || run.exitCode != 0) {
            return failed(toolFailure(command.program, run));
        }
        selection = run.out.trimmed();
        // A selection step that succeeds but prints nothing has chosen nothing. The last step is
        // exempt, since its result is the file and not its output.
        if (!last && selection.isEmpty()) {
            return cancelled();
        }
    }
    // An exit code of 0 is not enough: the file must also decode as a picture.
    const QImage picture = readScreenshotFile(outputPath);
    if (picture.isNull()) {
        return failed(QStringLiteral("%1 wrote no picture that can be read.").arg(steps.last().program));
    }
    return {ScreenshotResult::Status::captured, picture, {}};
}

const QString maimPackage = QStringLiteral("maim");

} // namespace

QImage readScreenshotFile(const QString& path) {
    QImageReader reader(path);
    // The limit is in MiB of decoded pixels; a picture that needs more fails to read and comes
    // back null.
    reader.setAllocationLimit(InputLimits::pictureAllocationLimitMiB);
    QImage image = reader.read();
    if (image.isNull()) {
        return {};
    }
    const QScreen* screen = QGuiApplication::primaryScreen();
    // The ratio changes the logical size and not the pixels: 3840 pixels at a ratio of 2 count as
    // 1920 wide.
    image.setDevicePixelRatio(screen ? screen->devicePixelRatio() : 1.0);
    return image;
}

ScreenshotTool& ScreenshotTool::shared() {
    static DesktopScreenshotTool desktop;
    return replacementTool ? *replacementTool : desktop;
}

void ScreenshotTool::setShared(ScreenshotTool* tool) {
    // Only the pointer is kept, so the tool must outlive its use here, or be taken out with
    // nullptr before it is destroyed.
    replacementTool = tool;
}

ScreenshotResult DesktopScreenshotTool::take(const ScreenshotRequest& request) {
    // Asked to stop while a tool runs, the capture ends the tool and removes its folder before the
    // program ends as asked.
    StopSignals stop;
    // The temporary folder is a local of this call, so it is gone once the call returns. Folding
    // the two functions together would let stopNow() end the program before the folder's
    // destructor ran.
    ScreenshotResult result = takeInPrivateFolder(request, stop);
    stop.stopNow();
    return result;
}

ScreenshotResult DesktopScreenshotTool::takeInPrivateFolder(const ScreenshotRequest& request,
                                                            const StopSignals& stop) {
    // Wayland wins when both variables are set, as is usual in a Wayland session that also runs
    // X11 programs. A variable set to an empty text counts as unset.
    const bool wayland = !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
    if (!wayland && qEnvironmentVariableIsEmpty("DISPLAY")) {
        return unavailable(
            QStringLiteral("There is no display to capture (neither DISPLAY nor WAYLAND_DISPLAY is set)."));
    }
    // The portal is tried before a folder is made, since the folder serves only the command-line
    // tools.
    if (wayland && PortalScreenshotTool::isOffered(QDBusConnection::sessionBus())) {
        return PortalScreenshotTool().take(request, [&stop] { return stop.caught() != 0; });
    }
    // Screenshots can hold secrets: they never sit in a shared folder.
    QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/vistrola-capture-XXXXXX"));
    if (!folder.isValid()) {
        return failed(QStringLiteral("Could not make a temporary folder for the screenshot: ") +
                      folder.errorString());
    }
    const QString output = folder.filePath(QStringLiteral("vistrola-cli-") +
                                           QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper() +
                                           QStringLiteral(".png"));
    const bool interactive = request.mode != ScreenshotRequest::Mode::screen;

    if (wayland) {
        const ScreenshotCommand grim{QStringLiteral("grim"), {}, QStringLiteral("grim")};
        if (request.mode == ScreenshotRequest::Mode::screen) {
            ScreenshotCommand wholeScreen = grim;
            // Without `-o`, grim captures all outputs, so a request lacking either the geometry or
            // the name gets the whole desktop.
            if (request.screenGeometry && !request.screenName.isEmpty()) {
                wholeScreen.arguments = {QStringLiteral("-o"), request.screenName};
            }
            return shoot({wholeScreen}, output, false, stop, {});
        }
        // Wayland gives no window ids; a window is chosen like an area.
        const ScreenshotCommand slurp{QStringLiteral("slurp"), {}, QStringLiteral("slurp")};
        // If slurp prints "10,20 300x400", grim runs with `-g`, that text and the output path. The
        // space inside the geometry needs no quoting, because the arguments are passed as a list
        // and not through a shell.
        return shoot({slurp, grim}, output, true, stop, [](const QByteArray& geometry) {
            return QStringList{QStringLiteral("-g"), QString::fromUtf8(geometry)};
        });
    }

    if (request.mode == ScreenshotRequest::Mode::window) {
        // Starts as the requested id and is otherwise filled in during the xdotool step, so the
        // trimming below knows which window was captured.
        std::optional<quint32> window = request.windowID;
        ScreenshotResult result;
        if (window) {
            // Picked already: no selection to wait on.
            result = shoot({{QStringLiteral("maim"), maimArguments(request), maimPackage}}, output, false,
                           stop, {});
        } else {
            const ScreenshotCommand pick{
                QStringLiteral("xdotool"), {QStringLiteral("selectwindow")}, QStringLiteral("xdotool")};
            const ScreenshotCommand maim{QStringLiteral("maim"), maimArguments(request), maimPackage};
            // The window is captured by reference and written while shoot() runs. With "12345678"
            // picked, maim gets `-i 12345678 -u` and the output path; text that is not a number
            // leaves `window` empty, and no trimming follows.
            result = shoot({pick, maim}, output, interactive, stop, [&window](const QByteArray& picked) {
                bool isNumber = false;
                const quint32 id = picked.toUInt(&isNumber);
                if (isNumber) {
                    window = id;
                }
                return QStringList{QStringLiteral("-i"), QString::fromUtf8(picked)};
            });
        }
        // Trimming needs both a picture and a window id, so failed and cancelled results pass
        // through unchanged.
        if (result.status == ScreenshotResult::Status::captured && window && !request.keepWindowShadow) {
            result.picture = withoutFrameExtents(result.picture, windowFrameExtents(*window));
        }
        return result;
    }
    // Only an area capture waits on the user here and gets the ten-minute limit; a screen capture
    // gets one minute.
    const bool selects = request.mode == ScreenshotRequest::Mode::area;
    return shoot({{QStringLiteral("maim"), maimArguments(request), maimPackage}}, output, selects, stop, {});
}

QString DesktopScreenshotTool::windowShadowRefusal() const {
    // The same test chooses between Wayland and X11 when capturing, so the answer matches the path
    // a capture would take.
    if (qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        return {};
    }
    return QStringLiteral("On Wayland the desktop decides what a window capture holds, so Vistrola cannot "
                          "keep or trim the window\u2019s shadow here.");
}

QStringList DesktopScreenshotTool::maimArguments(const ScreenshotRequest& request) {
    // The cursor stays out of the picture, as it does in the desktop's own screenshots.
    const QString hideCursor = QStringLiteral("-u");
    switch (request.mode) {
    case ScreenshotRequest::Mode::area:
        return {QStringLiteral("-s"), hideCursor};
    case ScreenshotRequest::Mode::window:
        if (request.windowID) {
            return {QStringLiteral("-i"), QString::number(*request.windowID), hideCursor};
        }
        // No `-i` here: shoot() puts it in front once xdotool has given the id.
        return {hideCursor};
    case ScreenshotRequest::Mode::screen:
        break;
    }
    // A display 1920 by 1080 placed to the right of another equally wide one becomes
    // "1920x1080+1920+0".
    if (const std::optional<QRect>& geometry = request.screenGeometry) {
        return {QStringLiteral("-g"),
                QStringLiteral("%1x%2+%3+%4")
                    .arg(geometry->width())
                    .arg(geometry->height())
                    .arg(geometry->x())
                    .arg(geometry->y()),
                hideCursor};
    }
    return {hideCursor};
}
