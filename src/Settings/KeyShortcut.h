#pragma once

#include "Platform/HotKey.h"

#include <QKeySequence>
#include <QString>
#include <optional>

class QKeyEvent;

// One key combination of the shortcut registry: a physical key (X keycode) and at most Ctrl, Alt,
// Shift and Meta. The macOS command, option, shift and control keys map to Ctrl, Alt, Shift and
// Meta, as Qt maps them. Two are equal when key and modifiers are equal.
using KeyShortcut = HotKey;

// The text of a key alone: a name for the special keys ("Return", "F5", "Num+7", "↑"), otherwise
// what the key types in the current keyboard layout, capitalised. Without a readable layout the
// US layout stands in; U+FFFD for a key that neither knows.
QString keyText(quint32 keyCode);

// The key that deletes the canvas selection, as the shortcut sheet and the help texts name it.
QString deleteSelectionKeyText();

// The physical key whose `keyText` is this text ("Print", "Num+7", "S"), the lowest keycode when
// several are; none when no key of the current layout shows it.
std::optional<quint32> keyCodeForKeyText(const QString& text);

// The modifiers, then the key: "Ctrl+Alt+Shift+Meta+" in that order, then the key text, so the
// default area capture reads "Ctrl+Alt+Shift+4".
QString displayText(const KeyShortcut& shortcut);

// The key equivalent a menu item shows and answers for this shortcut; none when the key has no
// character a menu can carry (U+FFFD, an empty text).
std::optional<QKeySequence> menuKeySequence(const KeyShortcut& shortcut);

// The shortcut a key press or release means: its physical key with Ctrl, Alt, Shift and Meta; the
// lock keys, the keypad flag and AltGr are dropped. None for any other event, a press of a
// modifier key alone, or an event without a physical key.
std::optional<KeyShortcut> keyShortcutFromEvent(const QKeyEvent& event);

// A modifier or lock key (Shift, Ctrl, Alt, AltGr, Meta, Super, Hyper, Caps Lock, Num Lock): pressed
// alone it is not yet a shortcut.
bool isModifierOnlyKey(int qtKey);
