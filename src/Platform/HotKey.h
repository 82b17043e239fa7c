#pragma once

#include <QHashFunctions>
#include <Qt>
#include <tuple>

// One key combination: a key by its physical position and the modifiers held with it. The position
// is the X keycode (the evdev code plus 8), which is what X11 grabs and Qt's native scan codes use
// on both X11 and Wayland; the character the key types depends on the keyboard layout and is only
// looked up for display.
struct HotKey {
    quint32 keyCode = 0;
    // Only Ctrl, Alt, Shift and Meta; every other flag is dropped on the way in.
    Qt::KeyboardModifiers modifiers;

    static constexpr Qt::KeyboardModifiers relevantModifiers =
        Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier | Qt::MetaModifier;

    HotKey() = default;
    HotKey(quint32 code, Qt::KeyboardModifiers mods) : keyCode(code), modifiers(mods & relevantModifiers) {}

    friend bool operator==(const HotKey& a, const HotKey& b) {
        return a.keyCode == b.keyCode && a.modifiers == b.modifiers;
    }
    friend bool operator!=(const HotKey& a, const HotKey& b) { return !(a == b); }
    friend bool operator<(const HotKey& a, const HotKey& b) {
        return std::tuple(a.keyCode, a.modifiers.toInt()) < std::tuple(b.keyCode, b.modifiers.toInt());
    }
};

inline size_t qHash(const HotKey& key, size_t seed = 0) {
    return qHashMulti(seed, key.keyCode, key.modifiers.toInt());
}
