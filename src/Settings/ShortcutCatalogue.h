#pragma once

#include "Capture/CapturePreferences.h"
#include "Settings/ShortcutName.h"

#include <QList>
#include <QString>
#include <array>
#include <optional>

// The groups the commands are listed under, in listing order. "moving" and "pointer" hold no
// command: the reference sheet fills them with keys that cannot be rebound.
enum class ShortcutGroup { capture, tools, file, editing, arranging, moving, view, pointer };

// The 41 commands that carry a rebindable shortcut. Declaration order is the order of every list
// of commands and decides between two commands that share a key.
enum class ShortcutAction {
    captureArea,
    captureWindow,
    captureScreen,
    toolSelect,
    toolArrow,
    toolLine,
    toolRectangle,
    toolEllipse,
    toolDraw,
    toolHighlight,
    toolText,
    toolCounter,
    toolBlur,
    toolEmoji,
    toolMagnifier,
    cropImage,
    newCanvas,
    openDocument,
    saveDocument,
    saveDocumentAs,
    importImages,
    exportPNG,
    quickExport,
    copyCanvas,
    copyMarkdown,
    duplicate,
    toggleLock,
    bringForward,
    sendBackward,
    bringToFront,
    sendToBack,
    tidyUp,
    rebalance,
    zoomToFit,
    actualSize,
    zoomIn,
    zoomOut,
    toggleInspector,
    showBackground,
    canvasSize,
    showShortcuts,
};

constexpr int shortcutActionCount = 41;
constexpr int shortcutGroupCount = 8;

inline size_t qHash(ShortcutAction action, size_t seed = 0) {
    return ::qHash(int(action), seed);
}

const std::array<ShortcutGroup, shortcutGroupCount>& allShortcutGroups();
const std::array<ShortcutAction, shortcutActionCount>& allShortcutActions();

QString rawValue(ShortcutGroup group);
std::optional<ShortcutGroup> shortcutGroupFromRawValue(const QString& text);
QString title(ShortcutGroup group);
// The name of the group's symbol, which the shortcut views draw beside its title.
QString symbol(ShortcutGroup group);
// The group's commands in declaration order; empty for "moving" and "pointer".
QList<ShortcutAction> actions(ShortcutGroup group);
// True when the group has commands and every one is a system-wide capture key (only "capture").
bool isGlobal(ShortcutGroup group);

// The case name; making a command from text takes only an exact (case-sensitive) case name.
QString rawValue(ShortcutAction action);
std::optional<ShortcutAction> shortcutActionFromRawValue(const QString& text);
ShortcutGroup group(ShortcutAction action);
// The registry name and default key of the command's binding.
const ShortcutName& shortcutName(ShortcutAction action);
QString title(ShortcutAction action);
std::optional<QString> detail(ShortcutAction action);
// The capture a capture command begins; none for every other command.
std::optional<CaptureKind> captureKindOf(ShortcutAction action);
// The raw value of the editor tool the command arms ("select", "draw"); none for every command
// but the twelve tool commands (the crop command included).
std::optional<QString> toolRawValue(ShortcutAction action);
// Recorded as a single key without Ctrl: the tool commands, crop and the background picker.
bool isBareKey(ShortcutAction action);

// The three system-wide capture names, area, window and screen.
const QList<ShortcutName>& globalShortcutNames();

// A search box's text as the shortcut lists search for it: lower case, without the spaces and tabs
// around it (a line break in it is searched for as typed).
QString shortcutSearchNeedle(const QString& query);
