#pragma once

#include "Settings/KeyShortcut.h"
#include "Settings/MacVirtualKeys.h"

// A shortcut named by its Mac virtual key code, as the stored bindings name them.
inline KeyShortcut macKey(int macVirtualKey, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    return KeyShortcut(keyCodeForMacVirtualKey(macVirtualKey), modifiers);
}
