/*
 * Translates an editor tool into its title, hint, symbol, shortcut name and element type, without
 * any changing state. The hint can fall back on the title, while the shortcut name comes from the
 * tool's raw text. A new tool therefore needs a raw text in the header, a case in the switches
 * that list every tool, and a decision on whether a click or a drag places it.
 */
#include "Document/Document/EditorTool.h"

namespace {

// The tail of the hint for tools without wording of their own: the arrow gives "Arrow — drag on
// the canvas".
const QString dragHint = QStringLiteral(" — drag on the canvas");

} // namespace

QString editorToolTitle(EditorTool tool) {
    switch (tool) {
    case EditorTool::select:
        return QStringLiteral("Select");
    case EditorTool::arrow:
        return QStringLiteral("Arrow");
    case EditorTool::line:
        return QStringLiteral("Line");
    case EditorTool::rectangle:
        return QStringLiteral("Rectangle");
    case EditorTool::ellipse:
        return QStringLiteral("Ellipse");
    case EditorTool::highlight:
        return QStringLiteral("Highlight");
    case EditorTool::draw:
        return QStringLiteral("Draw");
    case EditorTool::text:
        return QStringLiteral("Text");
    case EditorTool::counter:
        // The title differs from the enum name here, so titles cannot be used to find a tool's raw
        // text or shortcut.
        return QStringLiteral("Step");
    case EditorTool::blur:
        return QStringLiteral("Blur");
    case EditorTool::emoji:
        return QStringLiteral("Emoji");
    case EditorTool::magnifier:
        return QStringLiteral("Magnifier");
    }
    return {};
}

QString editorToolHint(EditorTool tool) {
    switch (tool) {
    case EditorTool::select:
        return QStringLiteral("Select — click an object, drag to move, Shift-click to add");
    case EditorTool::highlight:
        return QStringLiteral("Drag horizontally over what you want highlighted");
    case EditorTool::draw:
        return QStringLiteral("Drag to draw a freehand stroke");
    case EditorTool::text:
        return QStringLiteral("Click where the note goes, then type");
    case EditorTool::counter:
        return QStringLiteral("Click to drop step markers — keep clicking to chain them");
    case EditorTool::emoji:
        return QStringLiteral("Click to stamp the emoji — keep clicking to chain them");
    case EditorTool::magnifier:
        return QStringLiteral("Drag over the detail on a screenshot to blow it up");
    // Arrow, line, rectangle, ellipse and blur end here. A new tool would too, with no compiler
    // warning, so one placed by clicking needs its own case.
    default:
        return editorToolTitle(tool) + dragHint;
    }
}

QString editorToolSymbolName(EditorTool tool) {
    switch (tool) {
    case EditorTool::select:
        return QStringLiteral("cursorarrow");
    case EditorTool::arrow:
        return QStringLiteral("arrow.up.right");
    case EditorTool::line:
        return QStringLiteral("line.diagonal");
    case EditorTool::rectangle:
        return QStringLiteral("rectangle");
    case EditorTool::ellipse:
        return QStringLiteral("circle");
    case EditorTool::highlight:
        return QStringLiteral("highlighter");
    case EditorTool::draw:
        return QStringLiteral("pencil.tip");
    case EditorTool::text:
        return QStringLiteral("textformat");
    case EditorTool::counter:
        return QStringLiteral("number.circle");
    case EditorTool::blur:
        return QStringLiteral("eye.slash");
    case EditorTool::emoji:
        return QStringLiteral("face.smiling");
    case EditorTool::magnifier:
        return QStringLiteral("plus.magnifyingglass");
    }
    // A value outside the enum gives an empty symbol name.
    return {};
}

QString editorToolShortcutAction(EditorTool tool) {
    // Starts from the raw text and not the title, so the counter gives "toolCounter", not
    // "toolStep". Changing a raw text therefore also changes the shortcut's name.
    QString name = rawValue(tool);
    // Indexing the first character needs a raw text that is not empty.
    name[0] = name[0].toUpper();
    return QStringLiteral("tool") + name;
}

std::optional<CanvasElementKind::Type> editorToolElementType(EditorTool tool) {
    using Type = CanvasElementKind::Type;
    switch (tool) {
    case EditorTool::select:
        // Selecting makes no element, so callers must handle an empty result.
        return std::nullopt;
    case EditorTool::arrow:
        return Type::arrow;
    case EditorTool::line:
        return Type::line;
    case EditorTool::rectangle:
        return Type::rectangle;
    case EditorTool::ellipse:
        return Type::ellipse;
    case EditorTool::highlight:
        return Type::highlight;
    case EditorTool::draw:
        return Type::draw;
    case EditorTool::text:
        return Type::text;
    case EditorTool::counter:
        return Type::counter;
    case EditorTool::blur:
        return Type::blur;
    case EditorTool::emoji:
        return Type::emoji;
    case EditorTool::magnifier:
        return Type::magnifier;
    }
    return std::nullopt;
}

// False for select as well, so a false result alone does not mean that a drag creates an element.
// The tools named here are those whose hints speak of clicking; keep the two in agreement.
bool editorToolPlacesByClick(EditorTool tool) {
    return tool == EditorTool::text || tool == EditorTool::counter || tool == EditorTool::emoji;
}
