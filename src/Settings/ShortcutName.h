#pragma once

#include "Settings/KeyShortcut.h"

#include <QString>
#include <optional>

// The name under which the shortcut registry keeps one binding ("vistrola.capture.area"), with the
// key it starts with. Names compare by their text.
struct ShortcutName {
    QString name;
    std::optional<KeyShortcut> defaultKey;

    friend bool operator==(const ShortcutName& a, const ShortcutName& b) { return a.name == b.name; }
};
