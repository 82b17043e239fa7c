#pragma once

#include <QImage>
#include <QKeySequence>
#include <QList>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <array>

// One row of the tray item's menu. `id` says what choosing it does; rows of the recent lists carry
// their place in the list in `index`. Keys are shown only: a menu of the tray item has no window
// for them to act in.
struct TrayMenuItem {
    enum class Kind { command, separator, submenu, text };

    Kind kind = Kind::command;
    QString id;
    QString title;
    // A freedesktop icon name; empty for none.
    QString iconName;
    QKeySequence key;
    bool enabled = true;
    int index = -1;
    // A recent capture's picture, shown at `thumbnailSize` points.
    QImage thumbnail;
    QSizeF thumbnailSize;
    QList<TrayMenuItem> children;
};

// One job submenu's state: its items (the picture commands of that job, as the editor shows them),
// whether the job can start on the selection and whether it runs.
struct TrayJobMenu {
    QList<TrayMenuItem> items;
    bool available = false;
    bool running = false;
};

struct TrayRecentCapture {
    QString title;
    QImage thumbnail;
};

// What the menu is made from; the tray item takes a fresh one whenever any of it changes.
struct TrayMenuInputs {
    bool isCapturing = false;
    // The current keys of the capture commands, in the order area, window, screen; empty for none.
    std::array<QKeySequence, 3> captureKeys;
    // For each of those, what stops its key from working (held by another program, or a desktop
    // where programs cannot take keys); empty while it works.
    std::array<QString, 3> captureKeyNotes;
    TrayJobMenu backgroundRemoval;
    TrayJobMenu upscale;
    // Newest first.
    QList<TrayRecentCapture> recentCaptures;
    // Canvas files, most recent first.
    QStringList recentProjects;
    bool canOpenSettings = true;
};

namespace TrayMenuIds {
inline constexpr const char* captureArea = "tray.captureArea";
inline constexpr const char* captureWindow = "tray.captureWindow";
inline constexpr const char* captureScreen = "tray.captureScreen";
inline constexpr const char* openEditor = "tray.openEditor";
inline constexpr const char* removeBackground = "tray.removeBackground";
inline constexpr const char* upscale = "tray.upscale";
inline constexpr const char* recentCaptures = "tray.recentCaptures";
inline constexpr const char* openRecentCapture = "tray.openRecentCapture";
inline constexpr const char* clearRecentCaptures = "tray.clearRecentCaptures";
inline constexpr const char* recentProjects = "tray.recentProjects";
inline constexpr const char* openRecentProject = "tray.openRecentProject";
inline constexpr const char* clearRecentProjects = "tray.clearRecentProjects";
inline constexpr const char* settings = "tray.settings";
inline constexpr const char* quit = "tray.quit";
} // namespace TrayMenuIds

// The menu, in order: the three captures (disabled while a capture runs; a key that cannot work is
// not shown beside its row, whose note follows it as a line of text), Open Editor, the two job
// submenus (enabled while their job can start or runs), Recent Captures and Recent Projects
// ("No captures yet" / "No projects yet" alone when empty, else the entries and a Clear item),
// Settings… and Quit Vistrola.
QList<TrayMenuItem> trayMenuItems(const TrayMenuInputs& inputs);

// The size in points of a recent capture's menu picture: the longer side at most 48, never
// enlarged; a picture with a side of 0 keeps its size.
QSizeF menuThumbnailSize(const QSize& pixelSize);
