#pragma once

#include "Settings/KeyShortcut.h"
#include "Settings/ShortcutCatalogue.h"

#include <QString>
#include <optional>

class Preferences;

// The commands' current keys as the preferences hold them, read only: what the command line lists
// and what the reference sheet shows. Reading writes nothing and takes no system-wide key.
//
// Stored form, one preference entry per name under "shortcuts/<name>":
// - a compact JSON object {"keyCode":<X keycode>,"modifiers":<mask>} with the mask Ctrl 256,
//   Shift 512, Alt 2048, Meta 4096: the bound key;
// - the Boolean false: the user removed the key of a name that has a default;
// - no entry: never written, which reads as the default.
// Anything else (malformed text, a missing member, a key code no keyboard has) reads as no key.
class ShortcutBindings {
public:
    explicit ShortcutBindings(const Preferences& preferences) : m_preferences(&preferences) {}
    // The bindings of this process's preferences.
    static ShortcutBindings shared();

    std::optional<KeyShortcut> currentKey(const ShortcutName& name) const;
    std::optional<KeyShortcut> currentKey(ShortcutAction action) const {
        return currentKey(shortcutName(action));
    }
    // The display text of the current key, or "—" (U+2014) when the command has none.
    QString keyText(ShortcutAction action) const;
    // True when the current key differs from the default (another key, or none).
    bool isCustomized(ShortcutAction action) const;

    static QString preferenceKey(const QString& name);
    static QString encode(const KeyShortcut& key);
    static std::optional<KeyShortcut> decode(const QString& stored);

    static constexpr int ctrlMask = 256;
    static constexpr int shiftMask = 512;
    static constexpr int altMask = 2048;
    static constexpr int metaMask = 4096;

private:
    const Preferences* m_preferences;
};

// The text shown where a command without a key would show its key.
inline QString noKeyText() {
    return QStringLiteral("\u2014");
}
