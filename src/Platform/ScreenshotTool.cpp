#include "Platform/ScreenshotTool.h"

#include "Platform/InputLimits.h"

#include <QDir>
#include <QGuiApplication>
#include <QImageReader>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUuid>
#include <functional>

namespace {

ScreenshotTool* replacement = nullptr;

// A selection may wait on the user for a while; a tool that hangs longer than this is given up.
constexpr int interactiveTimeoutMs = 10 * 60 * 1000;
constexpr int plainTimeoutMs = 60 * 1000;

struct Run {
    bool finished = false;
    int exitCode = -1;
    QByteArray out;
    QString err;
    QString failure; // set when the program could not run to its end
};

ScreenshotResult failed(const QString& error) {
    return {ScreenshotResult::Status::failed, {}, error};
}

ScreenshotResult cancelled() {
    return {ScreenshotResult::Status::cancelled, {}, {}};
}

QString missingProgram(const ScreenshotCommand& command) {
    return QStringLiteral("Capturing needs %1, which is not installed. Install the package “%2” and try again.")
        .arg(command.program, command.package);
}

Run runProgram(const ScreenshotCommand& command, int timeoutMs) {
    Run run;
    const QString path = QStandardPaths::findExecutable(command.program);
    if (path.isEmpty()) {
        run.failure = missingProgram(command);
        return run;
    }
    QProcess process;
    process.setProgram(path);
    process.setArguments(command.arguments);
    process.start();
    if (!process.waitForStarted()) {
        run.failure = QStringLiteral("Could not start %1: %2").arg(command.program, process.errorString());
        return run;
    }
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished();
        run.failure = QStringLiteral("%1 did not finish in time.").arg(command.program);
        return run;
    }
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
    QString reason = lines.isEmpty() ? QStringLiteral("exit status %1").arg(run.exitCode) : lines.last().trimmed();
    return QStringLiteral("%1 failed: %2").arg(program, reason);
}

QImage loadShot(const QString& path) {
    QImageReader reader(path);
    reader.setAllocationLimit(InputLimits::pictureAllocationLimitMiB);
    QImage image = reader.read();
    if (image.isNull()) {
        return {};
    }
    const QScreen* screen = QGuiApplication::primaryScreen();
    image.setDevicePixelRatio(screen ? screen->devicePixelRatio() : 1.0);
    return image;
}

// Runs the commands in order; each may use what the one before printed (a window id, a geometry).
ScreenshotResult shoot(const QList<ScreenshotCommand>& steps, const QString& outputPath, bool interactive,
                       const std::function<QStringList(const QByteArray&)>& argumentsFromSelection) {
    QByteArray selection;
    for (qsizetype index = 0; index < steps.size(); ++index) {
        ScreenshotCommand command = steps.at(index);
        if (index > 0 && argumentsFromSelection) {
            command.arguments = argumentsFromSelection(selection) + command.arguments;
        }
        const bool last = index == steps.size() - 1;
        if (last) {
            command.arguments.append(outputPath);
        }
        const Run run = runProgram(command, interactive ? interactiveTimeoutMs : plainTimeoutMs);
        if (userBackedOut(run)) {
            return cancelled();
        }
        if (!run.failure.isEmpty() || run.exitCode != 0) {
            return failed(toolFailure(command.program, run));
        }
        selection = run.out.trimmed();
        if (!last && selection.isEmpty()) {
            return cancelled();
        }
    }
    const QImage picture = loadShot(outputPath);
    if (picture.isNull()) {
        return failed(QStringLiteral("%1 wrote no picture that can be read.").arg(steps.last().program));
    }
    return {ScreenshotResult::Status::captured, picture, {}};
}

const QString maimPackage = QStringLiteral("maim");

} // namespace

ScreenshotTool& ScreenshotTool::shared() {
    static DesktopScreenshotTool desktop;
    return replacement ? *replacement : desktop;
}

void ScreenshotTool::setShared(ScreenshotTool* tool) {
    replacement = tool;
}

ScreenshotResult DesktopScreenshotTool::take(const ScreenshotRequest& request) {
    const bool wayland = !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
    if (!wayland && qEnvironmentVariableIsEmpty("DISPLAY")) {
        return failed(QStringLiteral("There is no display to capture (neither DISPLAY nor WAYLAND_DISPLAY is set)."));
    }
    // Screenshots can hold secrets: they never sit in a shared folder.
    QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/vistrola-capture-XXXXXX"));
    if (!folder.isValid()) {
        return failed(QStringLiteral("Could not make a temporary folder for the screenshot: ") + folder.errorString());
    }
    const QString output =
        folder.filePath(QStringLiteral("vistrola-cli-") + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper() +
                        QStringLiteral(".png"));
    const bool interactive = request.mode != ScreenshotRequest::Mode::screen;

    if (wayland) {
        const ScreenshotCommand grim{QStringLiteral("grim"), {}, QStringLiteral("grim")};
        if (request.mode == ScreenshotRequest::Mode::screen) {
            return shoot({grim}, output, false, {});
        }
        // Wayland gives no window ids; a window is chosen like an area.
        const ScreenshotCommand slurp{QStringLiteral("slurp"), {}, QStringLiteral("slurp")};
        return shoot({slurp, grim}, output, true, [](const QByteArray& geometry) {
            return QStringList{QStringLiteral("-g"), QString::fromUtf8(geometry)};
        });
    }

    // The cursor stays out of the picture, as it does in the desktop's own screenshots.
    switch (request.mode) {
    case ScreenshotRequest::Mode::area:
        return shoot({{QStringLiteral("maim"), {QStringLiteral("-s"), QStringLiteral("-u")}, maimPackage}}, output,
                     interactive, {});
    case ScreenshotRequest::Mode::window: {
        const ScreenshotCommand pick{QStringLiteral("xdotool"), {QStringLiteral("selectwindow")},
                                     QStringLiteral("xdotool")};
        const ScreenshotCommand maim{QStringLiteral("maim"), {QStringLiteral("-u")}, maimPackage};
        return shoot({pick, maim}, output, interactive, [](const QByteArray& windowID) {
            return QStringList{QStringLiteral("-i"), QString::fromUtf8(windowID)};
        });
    }
    case ScreenshotRequest::Mode::screen:
        break;
    }
    return shoot({{QStringLiteral("maim"), {QStringLiteral("-u")}, maimPackage}}, output, false, {});
}
