#pragma once

#include <QImage>
#include <QMetaType>
#include <QRect>
#include <QString>
#include <QStringList>
#include <optional>

class StopSignals;

// What to capture: an area the user drags, a window the user clicks, or the whole screen.
struct ScreenshotRequest {
    enum class Mode { area, window, screen };
    Mode mode = Mode::area;
    // A window already picked (an X11 window id): no selection of the program's own.
    std::optional<quint32> windowID;
    // A window capture keeps the shadow the window draws around itself; off trims it away.
    bool keepWindowShadow = false;
    // One display of several, already picked: its place on the desktop in device pixels and its
    // output name. Without it a screen capture takes every display.
    std::optional<QRect> screenGeometry;
    QString screenName;
};

struct ScreenshotResult {
    enum class Status {
        captured,    // `picture` holds the shot
        cancelled,   // the user ended the selection
        failed,      // the tool failed while it ran; `error` says why
        unavailable, // the tool could not be started (missing, no display); `error` says why
        refused,     // the desktop refused the screenshot; `error` says why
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
    // Why a window capture here cannot keep or trim the window's shadow as asked; empty where it can.
    virtual QString windowShadowRefusal() const { return {}; }

    // The tool the program uses: the desktop one unless a test put another in its place.
    static ScreenshotTool& shared();
    // Puts `tool` in place of the desktop one (nullptr restores it); the caller keeps ownership.
    static void setShared(ScreenshotTool* tool);
};

Q_DECLARE_METATYPE(ScreenshotRequest)

// A screenshot file read within the picture limits and tagged with the screen's pixel ratio; a null
// picture when it does not read.
QImage readScreenshotFile(const QString& path);

// One run of an external program: what to start and how to read its ending.
struct ScreenshotCommand {
    QString program; // a name looked up on PATH
    QStringList arguments;
    QString package; // the Debian package that brings the program
};

// Runs maim on X11 (area: `-s`, with slop's selection; window: `-i` with the picked id, else the id
// that xdotool's click selection gives; screen: the root window, or `-g` with a picked display's
// geometry). A window that draws its own frame keeps its shadow in margins of its own window
// (`_GTK_FRAME_EXTENTS`): a window capture trims them unless the request keeps the shadow. On Wayland it asks
// the desktop's screenshot portal (PortalScreenshotTool) and, where the desktop has none (wlroots), runs grim
// (area and window: with slurp's selection; a picked display: `-o` with its output name). Programs run as
// child processes with argument lists, into a private temporary folder that is removed afterwards. Stopped by
// Ctrl-C, SIGTERM or SIGHUP while a tool runs, it ends the tool, removes the folder and then ends the program
// by that signal.
class DesktopScreenshotTool : public ScreenshotTool {
public:
    ScreenshotResult take(const ScreenshotRequest& request) override;
    QString windowShadowRefusal() const override;

    // The maim arguments for a request, before the output path (X11).
    static QStringList maimArguments(const ScreenshotRequest& request);

private:
    ScreenshotResult takeInPrivateFolder(const ScreenshotRequest& request, const StopSignals& stop);
};
