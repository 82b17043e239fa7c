#pragma once

#include "Document/Element/CanvasElementKind.h"
#include "Document/File/RawValueEnum.h"

#include <QString>
#include <optional>

// The editor's tools, in toolbar order.
enum class EditorTool {
    select,
    arrow,
    line,
    rectangle,
    ellipse,
    highlight,
    draw,
    text,
    counter,
    blur,
    emoji,
    magnifier
};

template <> struct EnumTexts<EditorTool> {
    static constexpr std::array<const char*, 12> raw{"select",  "arrow",     "line",  "rectangle",
                                                     "ellipse", "highlight", "draw",  "text",
                                                     "counter", "blur",      "emoji", "magnifier"};
};

QString editorToolTitle(EditorTool tool);
QString editorToolHint(EditorTool tool);
// A freedesktop-style symbol name the toolbar resolves to an icon.
QString editorToolSymbolName(EditorTool tool);
// The name of the shortcut command that selects the tool ("toolArrow" for the arrow).
QString editorToolShortcutAction(EditorTool tool);
// The kind of element the tool makes; none for select.
std::optional<CanvasElementKind::Type> editorToolElementType(EditorTool tool);
// Text, step and emoji are placed with a click; the other drawing tools span a drag.
bool editorToolPlacesByClick(EditorTool tool);
