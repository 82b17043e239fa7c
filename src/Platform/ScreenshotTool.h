#pragma once

#include <QImage>
#include <QString>
#include <QStringList>

class StopSignals;

// What to capture: an area the user drags, a window the user clicks, or the whole screen.
struct ScreenshotRequest {
    enum class Mode { area, window, screen };
    Mode mode = Mode::area;
};

struct ScreenshotResult {
    enum class Status {
        captured,  // `picture` holds the shot
        cancelled, // the user ended the selection
        failed,    // the tool is missing or failed; `error` says why
    };
    Status status = Status::failed;
    QImage picture;
    QString error;
};

// The desktop's screenshot program behind a small interface, so commands can be tested with a fake.
class ScreenshotTool {
public:
    virtual ~ScreenshotTool() = default;

    // Blocks until the shot is taken or given up.
    virtual ScreenshotResult take(const ScreenshotRequest& request) = 0;

    // The tool the program uses: the desktop one unless a test put another in its place.
    static ScreenshotTool& shared();
    // Puts `tool` in place of the desktop one (nullptr restores it); the caller keeps ownership.
    static void setShared(ScreenshotTool* tool);
};

// One run of an external program: what to start and how to read its ending.
struct ScreenshotCommand {
    QString program; // a name looked up on PATH
    QStringList arguments;
    QString package; // the Debian package that brings the program
};

// Runs maim on X11 (area: `-s`, with slop's selection; window: `-i` with the id that xdotool's
// click selection gives; screen: the root window) or grim on Wayland (area and window: with slurp's
// selection), as child processes with argument lists, into a private temporary folder that is
// removed afterwards.
// Stopped by Ctrl-C, SIGTERM or SIGHUP while a tool runs, it ends the tool, removes the folder and
// then ends the program by that signal.
class DesktopScreenshotTool : public ScreenshotTool {
public:
    ScreenshotResult take(const ScreenshotRequest& request) override;

private:
    ScreenshotResult takeInPrivateFolder(const ScreenshotRequest& request, const StopSignals& stop);
};
