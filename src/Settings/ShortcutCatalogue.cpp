/*
 * Holds the fixed table of rebindable commands and the table of their groups, and answers every
 * lookup about them from those rows. Most lookups cast the enum value to an index, so the rows
 * must stand in the enums' declaration order. Tool commands carry no text here: their title and
 * detail come from the editor tool they name. The lists and the registry names are built once, on
 * first use, and handed out by reference; isGlobal relies on the registry names to tell capture
 * commands from the rest.
 */
#include "Settings/ShortcutCatalogue.h"

#include "Document/Document/EditorTool.h"
#include "Settings/MacVirtualKeys.h"

namespace {

constexpr Qt::KeyboardModifiers none = Qt::NoModifier;
constexpr Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
constexpr Qt::KeyboardModifiers ctrlShift = Qt::ControlModifier | Qt::ShiftModifier;
constexpr Qt::KeyboardModifiers ctrlAlt = Qt::ControlModifier | Qt::AltModifier;
constexpr Qt::KeyboardModifiers ctrlAltShift = Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier;

// One row of the command table. A row either names a tool, and then leaves title and detail null,
// or has no tool and must give a title. The lookups below test the tool first and depend on this
// split.
struct ActionEntry {
    ShortcutAction action;
    const char* raw;
    const char* name;
    // Commands may share a position as long as the modifiers differ: toolCounter, copyCanvas and
    // copyMarkdown all use 8, with none, Ctrl+Shift and Ctrl+Alt+Shift.
    int macVirtualKey; // the default key's position, in the codes of the table in MacVirtualKeys
    Qt::KeyboardModifiers modifiers;
    ShortcutGroup group;
    const char16_t* title;  // tool commands: none, the tool's own title serves
    const char16_t* detail; // null: no detail; tool commands: none, made from the tool's hint
    std::optional<EditorTool> tool = std::nullopt;
};

// The capture keys take Ctrl+Alt+Shift: Ctrl+Shift+W closes tabs and windows in browsers and
// terminals, and LibreOffice Calc formats cells with Ctrl+Shift+3 and Ctrl+Shift+4, so a
// system-wide grab of those would take them from every program.
const ActionEntry entries[] = {
    {ShortcutAction::captureArea, "captureArea", "vistrola.capture.area", 21, ctrlAltShift,
     ShortcutGroup::capture, u"Capture area", u"Drag out the region to grab. Lands on a canvas of its own."},
    {ShortcutAction::captureWindow, "captureWindow", "vistrola.capture.window", 13, ctrlAltShift,
     ShortcutGroup::capture, u"Capture window", u"Click the window to grab. Lands on a canvas of its own."},
    {ShortcutAction::captureScreen, "captureScreen", "vistrola.capture.screen", 20, ctrlAltShift,
     ShortcutGroup::capture, u"Capture screen", u"Grabs the whole display, onto a canvas of its own."},
    {ShortcutAction::toolSelect, "toolSelect", "vistrola.tool.select", 9, none, ShortcutGroup::tools, nullptr,
     nullptr, EditorTool::select},
    {ShortcutAction::toolArrow, "toolArrow", "vistrola.tool.arrow", 0, none, ShortcutGroup::tools, nullptr,
     nullptr, EditorTool::arrow},
    {ShortcutAction::toolLine, "toolLine", "vistrola.tool.line", 37, none, ShortcutGroup::tools, nullptr,
     nullptr, EditorTool::line},
    {ShortcutAction::toolRectangle, "toolRectangle", "vistrola.tool.rectangle", 15, none,
     ShortcutGroup::tools, nullptr, nullptr, EditorTool::rectangle},
    {ShortcutAction::toolEllipse, "toolEllipse", "vistrola.tool.ellipse", 14, none, ShortcutGroup::tools,
     nullptr, nullptr, EditorTool::ellipse},
    {ShortcutAction::toolDraw, "toolDraw", "vistrola.tool.draw", 2, none, ShortcutGroup::tools, nullptr,
     nullptr, EditorTool::draw},
    {ShortcutAction::toolHighlight, "toolHighlight", "vistrola.tool.highlight", 46, none,
     ShortcutGroup::tools, nullptr, nullptr, EditorTool::highlight},
    {ShortcutAction::toolText, "toolText", "vistrola.tool.text", 17, none, ShortcutGroup::tools, nullptr,
     nullptr, EditorTool::text},
    {ShortcutAction::toolCounter, "toolCounter", "vistrola.tool.counter", 8, none, ShortcutGroup::tools,
     nullptr, nullptr, EditorTool::counter},
    {ShortcutAction::toolBlur, "toolBlur", "vistrola.tool.blur", 35, none, ShortcutGroup::tools, nullptr,
     nullptr, EditorTool::blur},
    {ShortcutAction::toolEmoji, "toolEmoji", "vistrola.tool.emoji", 31, none, ShortcutGroup::tools, nullptr,
     nullptr, EditorTool::emoji},
    {ShortcutAction::toolMagnifier, "toolMagnifier", "vistrola.tool.magnifier", 6, none, ShortcutGroup::tools,
     nullptr, nullptr, EditorTool::magnifier},
    {ShortcutAction::cropImage, "cropImage", "vistrola.tool.crop", 40, none, ShortcutGroup::tools,
     u"Crop the image",
     u"With a screenshot selected: drag the corners, Return keeps it, Esc backs out. Nothing is thrown away "
     u"— "
     u"Reset Crop brings it all back."},
    {ShortcutAction::newCanvas, "newCanvas", "vistrola.file.new", 45, ctrl, ShortcutGroup::file,
     u"New canvas", u"Clears everything and starts from your canvas defaults."},
    {ShortcutAction::openDocument, "openDocument", "vistrola.file.open", 31, ctrl, ShortcutGroup::file,
     u"Open", u"A .vistrola file replaces the canvas; an image lands on it."},
    {ShortcutAction::saveDocument, "saveDocument", "vistrola.file.save", 1, ctrl, ShortcutGroup::file,
     u"Save", u"Writes the canvas, images and all, to a .vistrola file."},
    {ShortcutAction::saveDocumentAs, "saveDocumentAs", "vistrola.file.saveAs", 1, ctrlShift,
     ShortcutGroup::file, u"Save as", u"The same, to a new file."},
    {ShortcutAction::importImages, "importImages", "vistrola.file.import", 34, ctrl, ShortcutGroup::file,
     u"Import images", u"Pick one or more files."},
    {ShortcutAction::exportPNG, "exportPNG", "vistrola.file.export", 14, ctrlShift, ShortcutGroup::file,
     u"Export PNG", u"The save panel, with PNG, JPEG, WebP and PDF on it."},
    {ShortcutAction::quickExport, "quickExport", "vistrola.file.quickExport", 1, ctrlAlt, ShortcutGroup::file,
     u"Quick Export", u"Straight into the export folder in the default format, no dialog."},
    {ShortcutAction::copyCanvas, "copyCanvas", "vistrola.file.copyCanvas", 8, ctrlShift, ShortcutGroup::file,
     u"Copy the canvas", u"The whole composition, ready to paste elsewhere."},
    {ShortcutAction::copyMarkdown, "copyMarkdown", "vistrola.file.copyMarkdown", 8, ctrlAltShift,
     ShortcutGroup::file, u"Copy as Markdown",
     u"The PNG plus a ![alt](…) line whose alt text is read off the screenshots, for GitHub and Notion."},
    {ShortcutAction::duplicate, "duplicate", "vistrola.edit.duplicate", 2, ctrl, ShortcutGroup::editing,
     u"Duplicate the selection", nullptr},
    {ShortcutAction::toggleLock, "toggleLock", "vistrola.edit.lock", 37, ctrl, ShortcutGroup::editing,
     u"Lock or unlock", u"A locked object stops taking clicks and drags."},
    {ShortcutAction::bringForward, "bringForward", "vistrola.arrange.forward", 30, ctrl,
     ShortcutGroup::arranging, u"Bring forward", nullptr},
    {ShortcutAction::sendBackward, "sendBackward", "vistrola.arrange.backward", 33, ctrl,
     ShortcutGroup::arranging, u"Send backward", nullptr},
    {ShortcutAction::bringToFront, "bringToFront", "vistrola.arrange.front", 30, ctrlShift,
     ShortcutGroup::arranging, u"Bring to front", nullptr},
    {ShortcutAction::sendToBack, "sendToBack", "vistrola.arrange.back", 33, ctrlShift,
     ShortcutGroup::arranging, u"Send to back", nullptr},
    {ShortcutAction::tidyUp, "tidyUp", "vistrola.arrange.tidy", 17, ctrlShift, ShortcutGroup::arranging,
     u"Tidy up screenshots", u"Lays the imported images out on a grid."},
    {ShortcutAction::rebalance, "rebalance", "vistrola.arrange.rebalance", 15, ctrlShift,
     ShortcutGroup::arranging, u"Rebalance the screenshot",
     u"Finds the subject of the screenshot, crops or paints in background until it is centred with even "
     u"margins, then centres everything on the canvas."},
    {ShortcutAction::zoomToFit, "zoomToFit", "vistrola.view.fit", 29, ctrl, ShortcutGroup::view,
     u"Zoom to fit", nullptr},
    {ShortcutAction::actualSize, "actualSize", "vistrola.view.actual", 18, ctrl, ShortcutGroup::view,
     u"Actual size", nullptr},
    {ShortcutAction::zoomIn, "zoomIn", "vistrola.view.zoomIn", 24, ctrl, ShortcutGroup::view, u"Zoom in",
     nullptr},
    {ShortcutAction::zoomOut, "zoomOut", "vistrola.view.zoomOut", 27, ctrl, ShortcutGroup::view, u"Zoom out",
     nullptr},
    {ShortcutAction::toggleInspector, "toggleInspector", "vistrola.view.inspector", 34, ctrlAlt,
     ShortcutGroup::view, u"Show or hide the inspector", nullptr},
    {ShortcutAction::showBackground, "showBackground", "vistrola.view.background", 11, none,
     ShortcutGroup::view, u"Background picker",
     u"Opens the picker on the floating button in the corner: the mesh library, a solid colour, a blurred "
     u"copy of "
     u"your screenshot, a picture, or a gradient you saved."},
    {ShortcutAction::canvasSize, "canvasSize", "vistrola.view.canvasSize", 15, ctrlAlt, ShortcutGroup::view,
     u"Aspect ratio and canvas size",
     u"Opens the Canvas sidebar to choose an aspect ratio or type an exact width and height."},
    {ShortcutAction::showShortcuts, "showShortcuts", "vistrola.help.shortcuts", 44, ctrl, ShortcutGroup::view,
     u"This shortcut sheet", nullptr},
};
// Catches a missing or surplus row, but not two rows in the wrong order. A new command needs its
// enum value, its row at the same position and a higher shortcutActionCount.
static_assert(std::size(entries) == shortcutActionCount);

// Takes the row by position and does not look at its action field, so a row out of place would
// give one command another's title, group and detail. The action must be a declared value, from 0
// to 40.
const ActionEntry& entry(ShortcutAction action) {
    return entries[int(action)];
}

// The raw text is what shortcutGroupFromRawValue matches, so changing it changes which texts are
// accepted; the title is only for display.
struct GroupEntry {
    const char* raw;
    const char16_t* title;
    const char* symbol;
};

// Indexed by ShortcutGroup, so the rows follow that enum's order. The groups without commands,
// "moving" and "pointer", still need their rows for a title and a symbol.
const GroupEntry groups[] = {
    {"capture", u"Capture", "camera.viewfinder"},
    {"tools", u"Tools", "wrench.and.screwdriver"},
    {"file", u"File", "doc"},
    {"editing", u"Editing", "square.and.pencil"},
    {"arranging", u"Selecting & arranging", "square.3.layers.3d"},
    {"moving", u"Moving & rotating", "arrow.up.and.down.and.arrow.left.and.right"},
    {"view", u"View", "magnifyingglass"},
    {"pointer", u"Trackpad & mouse", "hand.point.up.left"},
};
static_assert(std::size(groups) == shortcutGroupCount);

// A tool's detail is its hint without the leading "<Title> — ", the rest starting in upper case.
QString toolDetail(const QString& title, const QString& hint) {
    // The prefix must match exactly, title, spaces and dash included. With the title "Line", a
    // hint "Line — drag it out" becomes "Drag it out"; a hint that does not start this way is
    // returned whole.
    const QString prefix = title + QStringLiteral(" \u2014 ");
    if (!hint.startsWith(prefix)) {
        return hint;
    }
    const QString rest = hint.mid(prefix.size());
    // On an empty rest both left and mid give empty strings, so a hint that is nothing but the
    // prefix gives an empty detail.
    return rest.left(1).toUpper() + rest.mid(1);
}

} // namespace

// Filled by casting 0 to 7, which works because the enum gives its values no explicit numbers. The
// array is built on the first call and the reference stays valid from then on.
const std::array<ShortcutGroup, shortcutGroupCount>& allShortcutGroups() {
    static const std::array<ShortcutGroup, shortcutGroupCount> all = [] {
        std::array<ShortcutGroup, shortcutGroupCount> list{};
        for (int i = 0; i < shortcutGroupCount; ++i) {
            list[i] = ShortcutGroup(i);
        }
        return list;
    }();
    return all;
}

// Built like the group list, from 0 to 40. The searches and the per-group lists below walk this
// array, so its order decides theirs.
const std::array<ShortcutAction, shortcutActionCount>& allShortcutActions() {
    static const std::array<ShortcutAction, shortcutActionCount> all = [] {
        std::array<ShortcutAction, shortcutActionCount> list{};
        for (int i = 0; i < shortcutActionCount; ++i) {
            list[i] = ShortcutAction(i);
        }
        return list;
    }();
    return all;
}

QString rawValue(ShortcutGroup group) {
    return QString::fromLatin1(groups[int(group)].raw);
}

// Compares against each group's raw text in turn, so what is accepted here is exactly what
// rawValue returns. Unknown or empty text gives none.
std::optional<ShortcutGroup> shortcutGroupFromRawValue(const QString& text) {
    for (const ShortcutGroup group : allShortcutGroups()) {
        if (rawValue(group) == text) {
            return group;
        }
    }
    return std::nullopt;
}

QString title(ShortcutGroup group) {
    return QString::fromUtf16(groups[int(group)].title);
}

QString symbol(ShortcutGroup group) {
    return QString::fromLatin1(groups[int(group)].symbol);
}

// Filters the full command list by each row's group, so the result keeps declaration order even if
// a group's rows are not next to each other. The list is built anew on each call.
QList<ShortcutAction> actions(ShortcutGroup group) {
    QList<ShortcutAction> list;
    for (const ShortcutAction action : allShortcutActions()) {
        if (entry(action).group == group) {
            list.append(action);
        }
    }
    return list;
}

bool isGlobal(ShortcutGroup group) {
    const QList<ShortcutAction> members = actions(group);
    // Without this test a group that has no commands would pass the loop below untouched and count
    // as global.
    if (members.isEmpty()) {
        return false;
    }
    for (const ShortcutAction action : members) {
        // contains uses ShortcutName's equality, which compares the name alone, so the default key
        // plays no part in this answer.
        if (!globalShortcutNames().contains(shortcutName(action))) {
            return false;
        }
    }
    return true;
}

QString rawValue(ShortcutAction action) {
    return QString::fromLatin1(entry(action).raw);
}

// The inverse of rawValue for commands: "zoomIn" gives the command, while "zoomin" or the registry
// name "vistrola.view.zoomIn" gives none.
std::optional<ShortcutAction> shortcutActionFromRawValue(const QString& text) {
    for (const ShortcutAction action : allShortcutActions()) {
        if (rawValue(action) == text) {
            return action;
        }
    }
    return std::nullopt;
}

ShortcutGroup group(ShortcutAction action) {
    return entry(action).group;
}

// Builds all names on the first call, translating each Mac key position to a key code once. The
// reference points into a static array, so callers may keep it.
const ShortcutName& shortcutName(ShortcutAction action) {
    static const std::array<ShortcutName, shortcutActionCount> names = [] {
        std::array<ShortcutName, shortcutActionCount> list;
        for (const ActionEntry& e : entries) {
            // Placed by the row's own action, unlike entry(), which trusts the row's position; the
            // two agree only while the table is in enum order.
            list[int(e.action)] =
                ShortcutName{QString::fromLatin1(e.name),
                             KeyShortcut(keyCodeForMacVirtualKey(e.macVirtualKey), e.modifiers)};
        }
        return list;
    }();
    return names[int(action)];
}

// The default branch means a newly added capture command gets no capture kind until it has a case
// here.
std::optional<CaptureKind> captureKindOf(ShortcutAction action) {
    switch (action) {
    case ShortcutAction::captureArea:
        return CaptureKind::area;
    case ShortcutAction::captureWindow:
        return CaptureKind::window;
    case ShortcutAction::captureScreen:
        return CaptureKind::screen;
    default:
        return std::nullopt;
    }
}

QString title(ShortcutAction action) {
    const ActionEntry& e = entry(action);
    // The tool has to be tested first, because a tool row's title is null and would come out as an
    // empty string.
    return e.tool ? editorToolTitle(*e.tool) : QString::fromUtf16(e.title);
}

// There are three outcomes: a tool's hint with its title cut off, the row's own text, or none
// where the row has a null detail, as for zoomToFit. cropImage stands in the tools group but names
// no tool, so it uses its own text.
std::optional<QString> detail(ShortcutAction action) {
    const ActionEntry& e = entry(action);
    if (e.tool) {
        return toolDetail(editorToolTitle(*e.tool), editorToolHint(*e.tool));
    }
    if (!e.detail) {
        return std::nullopt;
    }
    return QString::fromUtf16(e.detail);
}

std::optional<QString> toolRawValue(ShortcutAction action) {
    const std::optional<EditorTool> tool = entry(action).tool;
    if (!tool) {
        return std::nullopt;
    }
    // Resolves to the overload for EditorTool, not the one for commands: toolSelect gives "select"
    // here, while rawValue(action) gives "toolSelect".
    return rawValue(*tool);
}

// The range test leans on declaration order: toolSelect to cropImage are values 3 to 15 without a
// gap. A command inserted between them would count as a bare key, and a tool command added after
// cropImage would not.
bool isBareKey(ShortcutAction action) {
    return (action >= ShortcutAction::toolSelect && action <= ShortcutAction::cropImage) ||
           action == ShortcutAction::showBackground;
}

// Made from shortcutName, so the names and default keys match the catalogue's. isGlobal tests
// membership in this list, so a command added to it can change which groups count as global.
const QList<ShortcutName>& globalShortcutNames() {
    static const QList<ShortcutName> names{shortcutName(ShortcutAction::captureArea),
                                           shortcutName(ShortcutAction::captureWindow),
                                           shortcutName(ShortcutAction::captureScreen)};
    return names;
}

// Moves two indexes inwards and lowers what lies between them: "  Zoom In" followed by a tab
// becomes "zoom in". Spaces inside the text stay as typed.
QString shortcutSearchNeedle(const QString& query) {
    qsizetype begin = 0;
    qsizetype end = query.size();
    const auto isBlank = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
    // For blank text this loop runs begin up to end, the next one then has nothing to do, and the
    // result is empty, which the reference sheet's filter takes as no search.
    while (begin < end && isBlank(query.at(begin))) {
        ++begin;
    }
    while (end > begin && isBlank(query.at(end - 1))) {
        --end;
    }
    return query.mid(begin, end - begin).toLower();
}
