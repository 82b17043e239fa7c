/*
 * Builds the rows of the shortcut reference sheet by joining two sources: the catalogue's commands
 * with their current keys, and fixed rows for keys and gestures that have no command.
 * ShortcutSection::all walks the groups in order and puts each group's command rows before its
 * fixed ones; filtered starts from that result and drops the rows that do not match. Key texts are
 * read while the rows are built, so a list made before a rebinding keeps the old keys until it is
 * built again.
 */
#include "Settings/ShortcutReference.h"

#include "Settings/KeyShortcut.h"

namespace {

// Leaves the action empty, which marks the row as having no command and makes id() fall back to
// its keys and title. A null detail becomes none, not an empty string.
ShortcutItem fixedRow(QStringList keys, const char16_t* title, const char16_t* detail = nullptr) {
    return ShortcutItem{std::move(keys), QString::fromUtf16(title),
                        detail ? std::optional(QString::fromUtf16(detail)) : std::nullopt, std::nullopt};
}

// The single key text is "—" for a command without a key, so keys has one element even then.
ShortcutItem commandRow(ShortcutAction action, const ShortcutBindings& bindings) {
    return ShortcutItem{{bindings.keyText(action)}, title(action), detail(action), action};
}

// Joins all the text a row can be found by and lowers it, because the needle it is compared with
// is lower case too.
QString searchText(const ShortcutItem& item) {
    QStringList parts{item.title, item.detail.value_or(QString())};
    parts += item.keys;
    return parts.join(QLatin1Char(' ')).toLower();
}

} // namespace

// A command row's id does not depend on its key, so it survives a rebinding. A fixed row's id is
// made of its texts, such as "Ctrl+X|Ctrl+CCut or copy the selection", so two fixed rows need
// different keys or titles to be told apart.
QString ShortcutItem::id() const {
    if (action) {
        return rawValue(*action);
    }
    return keys.join(QLatin1Char('|')) + title;
}

// The first row covers three commands and so carries no action; its id is therefore made from
// their key texts and changes when one of them is rebound. The :: before detail is needed because
// the item's own detail member hides the catalogue function of that name.
QList<ShortcutItem> ShortcutItem::welcomeEssentials(const ShortcutBindings& bindings) {
    return {
        ShortcutItem{{bindings.keyText(ShortcutAction::toolSelect),
                      bindings.keyText(ShortcutAction::toolArrow),
                      bindings.keyText(ShortcutAction::toolText)},
                     QStringLiteral("Pick a tool"),
                     std::nullopt,
                     std::nullopt},
        ShortcutItem{{bindings.keyText(ShortcutAction::zoomToFit)},
                     QStringLiteral("Zoom to fit"),
                     ::detail(ShortcutAction::zoomToFit),
                     ShortcutAction::zoomToFit},
        ShortcutItem{{bindings.keyText(ShortcutAction::exportPNG)},
                     QStringLiteral("Export PNG"),
                     ::detail(ShortcutAction::exportPNG),
                     ShortcutAction::exportPNG},
    };
}

// Key texts here are literals, so they do not follow the preferences. The switch has a case for
// each group and no default, which lets a compiler with that warning enabled point out a new group
// left without rows.
QList<ShortcutItem> ShortcutSection::fixedRows(ShortcutGroup group) {
    switch (group) {
    case ShortcutGroup::capture:
        return {fixedRow(
            {QStringLiteral("Toolbar")}, u"Add to this canvas",
            u"The viewfinder button in the toolbar puts its screenshot on the canvas you are working "
            u"on — that is how a composition of several shots is built. The keys above always start a "
            u"new canvas, and Ctrl+Z brings the last one back.")};
    case ShortcutGroup::tools:
        return {fixedRow({QStringLiteral("Esc")}, u"Back out",
                         u"Drops an armed tool back to Select, then clears the selection.")};
    case ShortcutGroup::file:
        return {
            fixedRow({QStringLiteral("Ctrl+W")}, u"Close the editor",
                     u"Puts the window away and files the canvas with it, so the next capture starts fresh. "
                     u"Unsaved work is offered back at the next launch.")};
    case ShortcutGroup::editing:
        return {
            fixedRow({QStringLiteral("Ctrl+Z")}, u"Undo"),
            fixedRow({QStringLiteral("Ctrl+Shift+Z")}, u"Redo"),
            fixedRow({QStringLiteral("Ctrl+X"), QStringLiteral("Ctrl+C")}, u"Cut or copy the selection"),
            fixedRow({QStringLiteral("Ctrl+V")}, u"Paste",
                     u"An image or text from the clipboard lands on the canvas."),
            fixedRow({deleteSelectionKeyText()}, u"Delete the selection"),
            fixedRow({QStringLiteral("Return")}, u"Edit text",
                     u"Opens the selected note for typing. Esc or a click outside ends it."),
        };
    case ShortcutGroup::arranging:
        return {
            fixedRow({QStringLiteral("Ctrl+A")}, u"Select all"),
            fixedRow({QStringLiteral("Shift+click")}, u"Add to the selection"),
            fixedRow({QStringLiteral("Tab"), QStringLiteral("Shift+Tab")}, u"Walk the stack",
                     u"Reaches an object buried under another one without hunting for a clickable sliver."),
        };
    case ShortcutGroup::moving:
        return {
            fixedRow({QStringLiteral("←↑→↓")}, u"Nudge by 1 pt"),
            fixedRow({QStringLiteral("Shift+←↑→↓")}, u"Nudge by 10 pt"),
            fixedRow({QStringLiteral("Alt+←"), QStringLiteral("Alt+→")}, u"Rotate by 1°",
                     u"The rotate grip only appears when the pointer is near a corner; this path is always "
                     u"there."),
            fixedRow({QStringLiteral("Alt+Shift+←"), QStringLiteral("Alt+Shift+→")}, u"Rotate by 15°"),
            fixedRow({QStringLiteral("Shift+drag")}, u"Snap rotation to 15°",
                     u"Hold Shift while dragging the rotate grip past a corner."),
        };
    case ShortcutGroup::view:
        return {fixedRow({QStringLiteral("Ctrl+,")}, u"Settings",
                         u"Its Shortcuts tab is where every key on this sheet is changed.")};
    case ShortcutGroup::pointer:
        return {
            fixedRow({QStringLiteral("Pinch"), QStringLiteral("Ctrl+scroll")}, u"Zoom around the pointer",
                     u"Whatever is under the pointer stays put."),
            fixedRow({QStringLiteral("Two-finger scroll")}, u"Pan the canvas"),
            fixedRow({QStringLiteral("Drag past an edge")}, u"Grow the canvas",
                     u"Dragging an object off the side extends the canvas that way instead of clipping it."),
            fixedRow({QStringLiteral("Double-click")}, u"Edit a note",
                     u"Or click the Text tool and click where the words go."),
            fixedRow({QStringLiteral("Click the armed tool")}, u"Open its settings",
                     u"Clicking the active Arrow tool again opens its live style controls."),
            fixedRow({QStringLiteral("Drop a file")}, u"Add an image",
                     u"Drag images straight onto the canvas from the file manager or a browser."),
        };
    }
    // Reached only for a value that is not one of the declared groups.
    return {};
}

QList<ShortcutSection> ShortcutSection::all(const ShortcutBindings& bindings) {
    QList<ShortcutSection> sections;
    for (const ShortcutGroup group : allShortcutGroups()) {
        QList<ShortcutItem> items;
        for (const ShortcutAction action : actions(group)) {
            items.append(commandRow(action, bindings));
        }
        // For "moving" and "pointer" the loop above adds nothing, so these rows make up the whole
        // section.
        items += fixedRows(group);
        // Each group has at least one fixed row at present, so this drops a section only if a
        // group ever has neither commands nor fixed rows.
        if (!items.isEmpty()) {
            sections.append(ShortcutSection{::title(group), ::symbol(group), items});
        }
    }
    return sections;
}

// Looks through titles, details and key texts, but not section titles. " CTRL+Z " is searched for
// as "ctrl+z" and, among the fixed rows, finds Undo by its key and "Add to this canvas" by its
// detail.
QList<ShortcutSection> ShortcutSection::filtered(const QString& query, const ShortcutBindings& bindings) {
    const QString needle = shortcutSearchNeedle(query);
    if (needle.isEmpty()) {
        return all(bindings);
    }
    QList<ShortcutSection> kept;
    // Each section is taken by value because its items are cut down in place.
    for (ShortcutSection section : all(bindings)) {
        section.items.removeIf([&](const ShortcutItem& item) { return !searchText(item).contains(needle); });
        // A section that has lost all its rows is left out, so no bare heading remains; when
        // nothing matches, the result is an empty list.
        if (!section.items.isEmpty()) {
            kept.append(section);
        }
    }
    return kept;
}
