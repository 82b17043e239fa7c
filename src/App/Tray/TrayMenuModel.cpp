/*
 * Turns a snapshot of the program's state into the full list of tray rows, without touching any
 * widget or service. Small builders make the single rows, two helpers make the recent lists, and
 * trayMenuItems puts them in order. Each command carries an id, and rows of a recent list also
 * carry their position, which is how a choice is later traced back to its entry.
 */
#include "App/Tray/TrayMenuModel.h"

#include <QFileInfo>
#include <algorithm>

namespace {

// Has to agree with the small icon size that MenuThumbnailStyle returns, which is the room a menu
// gives the picture.
constexpr double menuThumbnailSide = 48;

// Leaves kind and index at their defaults; traySubmenu builds on this and then changes the kind.
TrayMenuItem trayCommand(const char* id, const QString& title, const char* iconName = "",
                         const QKeySequence& key = {}, bool enabled = true) {
    TrayMenuItem item;
    item.id = QLatin1String(id);
    item.title = title;
    item.iconName = QLatin1String(iconName);
    item.key = key;
    item.enabled = enabled;
    return item;
}

TrayMenuItem traySeparator() {
    TrayMenuItem item;
    item.kind = TrayMenuItem::Kind::separator;
    return item;
}

TrayMenuItem traySubmenu(const char* id, const QString& title, const char* iconName, bool enabled,
                         QList<TrayMenuItem> children) {
    TrayMenuItem item = trayCommand(id, title, iconName, {}, enabled);
    item.kind = TrayMenuItem::Kind::submenu;
    item.children = std::move(children);
    return item;
}

TrayMenuItem trayText(const QString& title) {
    TrayMenuItem item;
    item.kind = TrayMenuItem::Kind::text;
    item.title = title;
    item.enabled = false;
    return item;
}

QList<TrayMenuItem> recentCaptureRows(const QList<TrayRecentCapture>& captures) {
    if (captures.isEmpty()) {
        return {trayText(QStringLiteral("No captures yet"))};
    }
    QList<TrayMenuItem> rows;
    for (int i = 0; i < captures.size(); ++i) {
        TrayMenuItem row = trayCommand(TrayMenuIds::openRecentCapture, captures[i].title);
        // The position in the given list is what identifies the capture when the row is chosen, so
        // rows must keep the order of the list. The separator and the clear command come after
        // them and do not shift it.
        row.index = i;
        row.thumbnail = captures[i].thumbnail;
        row.thumbnailSize = menuThumbnailSize(captures[i].thumbnail.size());
        rows.append(row);
    }
    rows.append(traySeparator());
    rows.append(trayCommand(TrayMenuIds::clearRecentCaptures, QStringLiteral("Clear Recent Captures")));
    return rows;
}

QList<TrayMenuItem> recentProjectRows(const QStringList& paths) {
    if (paths.isEmpty()) {
        return {trayText(QStringLiteral("No projects yet"))};
    }
    QList<TrayMenuItem> rows;
    for (int i = 0; i < paths.size(); ++i) {
        // The file's name without its extension: "Trip Notes.vistrola" is listed as Trip Notes.
        TrayMenuItem row =
            trayCommand(TrayMenuIds::openRecentProject, QFileInfo(paths[i]).completeBaseName());
        // As with captures, the position finds the path again on choice; two projects with the
        // same file name in different folders look alike but keep different indexes.
        row.index = i;
        rows.append(row);
    }
    rows.append(traySeparator());
    rows.append(trayCommand(TrayMenuIds::clearRecentProjects, QStringLiteral("Clear Recent Projects")));
    return rows;
}

} // namespace

QList<TrayMenuItem> trayMenuItems(const TrayMenuInputs& inputs) {
    const bool canCapture = !inputs.isCapturing;
    // The order must match captureKeys and captureKeyNotes, which the loop below reads at the same
    // index.
    const struct {
        const char* id;
        const char* title;
        const char* iconName;
    } captures[] = {{TrayMenuIds::captureArea, "Capture Area", "edit-select"},
                    {TrayMenuIds::captureWindow, "Capture Window", "window-new"},
                    {TrayMenuIds::captureScreen, "Capture Screen", "video-display"}};
    QList<TrayMenuItem> items;
    for (std::size_t i = 0; i < std::size(captures); ++i) {
        const QString& note = inputs.captureKeyNotes[i];
        // A key that cannot work is not shown as if it did.
        items.append(trayCommand(captures[i].id, QLatin1String(captures[i].title), captures[i].iconName,
                                 note.isEmpty() ? inputs.captureKeys[i] : QKeySequence(), canCapture));
        // The note follows directly under its command. If only the window key has one, the rows
        // are Capture Area, Capture Window without a key, the note, then Capture Screen.
        if (!note.isEmpty()) {
            items.append(trayText(note));
        }
    }
    // A job submenu stays enabled while its job runs even if the start command is unavailable, so
    // the cancel row can still be reached. The recent submenus are always enabled, since an empty
    // list still has a text row to show.
    items += QList<TrayMenuItem>{
        traySeparator(),
        trayCommand(TrayMenuIds::openEditor, QStringLiteral("Open Editor"), "document-edit"),
        traySubmenu(TrayMenuIds::removeBackground, QStringLiteral("Remove Capture Background"), "",
                    inputs.backgroundRemoval.available || inputs.backgroundRemoval.running,
                    inputs.backgroundRemoval.items),
        traySubmenu(TrayMenuIds::upscale, QStringLiteral("Upscale Selected Capture"), "",
                    inputs.upscale.available || inputs.upscale.running, inputs.upscale.items),
        traySubmenu(TrayMenuIds::recentCaptures, QStringLiteral("Recent Captures"), "document-open-recent",
                    true, recentCaptureRows(inputs.recentCaptures)),
        traySubmenu(TrayMenuIds::recentProjects, QStringLiteral("Recent Projects"), "document-open-recent",
                    true, recentProjectRows(inputs.recentProjects)),
        traySeparator(),
        trayCommand(TrayMenuIds::settings, QStringLiteral("Settings\u2026"), "preferences-system",
                    QKeySequence(QStringLiteral("Ctrl+,")), inputs.canOpenSettings),
        trayCommand(TrayMenuIds::quit, QStringLiteral("Quit Vistrola"), "application-exit",
                    QKeySequence(QStringLiteral("Ctrl+Q"))),
    };
    return items;
}

QSizeF menuThumbnailSize(const QSize& pixelSize) {
    // A null image has size 0 by 0; returning it unchanged avoids dividing by zero below.
    if (pixelSize.width() <= 0 || pixelSize.height() <= 0) {
        return QSizeF(pixelSize);
    }
    // The longer side is brought down to 48 and the 1.0 keeps small pictures from growing. For 96
    // by 64 the candidates are 0.5, 0.75 and 1.0, so the result is 48 by 32; 20 by 10 stays as it
    // is.
    const double scale =
        std::min({menuThumbnailSide / pixelSize.width(), menuThumbnailSide / pixelSize.height(), 1.0});
    return QSizeF(pixelSize.width() * scale, pixelSize.height() * scale);
}
