/*
 * Lays out the menu bar and the toolbar's pull-downs as trees of command ids, without the
 * commands' titles, keys or states. The flat lists go through entries, and makeMenuBar adds the
 * submenus that such a list cannot express. Each public function builds its layout on the first
 * call and hands out the same list afterwards. Ids are plain strings that nothing here checks, so
 * a renamed command must be renamed in these lists too.
 */
#include "Editor/Commands/EditorMenuLayout.h"

#include <QStringList>

namespace {

// Entries from ids, "-" standing for a divider.
QList<MenuEntry> entries(const QStringList& ids) {
    // Keeps the order of the ids and leaves children empty. A list of "edit.undo" and "-" becomes
    // one command entry and one with an empty id, which isSeparator recognises.
    QList<MenuEntry> made;
    for (const QString& id : ids) {
        made.append({id == QStringLiteral("-") ? QString() : id, {}});
    }
    return made;
}

QList<MenuSpec> makeMenuBar() {
    // "file.openRecent" gets no children here; isSubmenu recognises it by its id.
    QList<MenuEntry> file =
        entries({"file.new", "file.open", "file.openRecent", "-", "file.import", "-", "file.close", "-",
                 "file.save", "file.saveAs", "file.revert", "-", "file.export", "file.copyCanvas",
                 "file.copyMarkdown", "-", "file.settings", "-", "file.quit"});
    // Upscale and background removal each take three places: the start command, the line saying
    // why it is unavailable, and Cancel. All three are listed at all times, and the visible flag
    // of their state tells whether each is offered.
    QList<MenuEntry> edit = entries({"edit.undo",
                                     "edit.redo",
                                     "-",
                                     "edit.cut",
                                     "edit.copy",
                                     "edit.paste",
                                     "edit.duplicate",
                                     "-",
                                     "edit.selectAll",
                                     "edit.selectSameKind",
                                     "edit.delete",
                                     "-",
                                     "edit.group",
                                     "edit.ungroup",
                                     "-",
                                     "image.upscale",
                                     "image.upscale.unavailable",
                                     "image.cancelUpscale",
                                     "image.removeBackground",
                                     "image.removeBackground.unavailable",
                                     "image.cancelBackgroundRemoval",
                                     "-",
                                     "image.crop",
                                     "image.resetCrop",
                                     "-",
                                     "image.copyText",
                                     "image.autoRedact"});
    // The closing divider separates the plain captures from the submenu appended next, which needs
    // children and so cannot come from entries.
    QList<MenuEntry> capture = entries({"capture.area", "capture.window", "capture.screen", "-"});
    capture.append({QStringLiteral("capture.addToCanvas"),
                    entries({"capture.addArea", "capture.addWindow", "capture.addScreen"})});
    QList<MenuEntry> arrange =
        entries({"arrange.forward", "arrange.backward", "arrange.front", "arrange.back", "-",
                 "arrange.align.left", "arrange.align.centerX", "arrange.align.right", "arrange.align.top",
                 "arrange.align.centerY", "arrange.align.bottom", "-", "arrange.tidy", "arrange.rebalance",
                 "arrange.trim", "arrange.fitToPadding"});
    // The parent's own id names the submenu, and its children are the presets to choose from.
    arrange.append({QStringLiteral("arrange.spacing"),
                    entries({"arrange.spacing.tight", "arrange.spacing.normal", "arrange.spacing.roomy"})});
    // Begins with a divider because it continues the list right after the submenu.
    arrange.append(entries({"-", "arrange.lock"}));
    const QList<MenuEntry> view = entries({"view.background", "view.canvasSize", "-", "view.safeArea"});
    const QList<MenuEntry> help = entries({"help.shortcuts", "help.welcome", "help.whatsNew"});
    return {{QStringLiteral("File"), file},       {QStringLiteral("Edit"), edit},
            {QStringLiteral("Capture"), capture}, {QStringLiteral("Arrange"), arrange},
            {QStringLiteral("View"), view},       {QStringLiteral("Help"), help}};
}

} // namespace

const QList<MenuSpec>& editorMenuBar() {
    // A local static is initialised once, even with several threads calling, so the returned
    // reference stays valid and callers share one list.
    static const QList<MenuSpec> menuBar = makeMenuBar();
    return menuBar;
}

// Repeats the ids of the menu bar's "capture.addToCanvas" submenu as a separate list, so a change
// to one has to be made in the other.
const QList<MenuEntry>& toolbarCaptureEntries() {
    // The toolbar adds captures to the canvas that is open.
    static const QList<MenuEntry> made =
        entries({"capture.addArea", "capture.addWindow", "capture.addScreen"});
    return made;
}

const QList<MenuEntry>& toolbarShareEntries() {
    // "file.quickExport" is offered here but has no place in the menu bar above.
    static const QList<MenuEntry> made =
        entries({"file.copyCanvas", "file.copyMarkdown", "file.export", "file.quickExport"});
    return made;
}
