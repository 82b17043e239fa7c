/*
 * Translates between X keycodes, the texts people read, Qt's menu keys and key events. Most paths
 * go through keyText, which asks a fixed table first, then the current keyboard layout, then a
 * built-in US layout. displayText and menuKeySequence build on it, and keyCodeForKeyText inverts
 * it by trying every keycode. Nothing here keeps a result between calls; the only stored data are
 * constant tables.
 */
#include "Settings/KeyShortcut.h"

#include "Platform/HotKeyLayout.h"

#include <QKeyEvent>

namespace {

struct SpecialKey {
    quint32 keyCode;
    const char16_t* text;
    int qtKey;
    // Qt gives keypad 7 and top-row 7 the same Qt::Key_7 and tells them apart by a modifier flag,
    // which menuKeySequence adds for entries marked here.
    bool keypad = false;
};

// The keypad keys need names of their own: keycodes 79 and 16 can both type "7", but read "Num+7"
// and "7". No keycode appears twice, so the order of the entries does not matter.
const SpecialKey specialKeys[] = {
    {36, u"Return", Qt::Key_Return},
    {22, u"Backspace", Qt::Key_Backspace},
    {119, u"Del", Qt::Key_Delete},
    {9, u"Esc", Qt::Key_Escape},
    {23, u"Tab", Qt::Key_Tab},
    {65, u"Space", Qt::Key_Space},
    {111, u"\u2191", Qt::Key_Up},
    {116, u"\u2193", Qt::Key_Down},
    {113, u"\u2190", Qt::Key_Left},
    {114, u"\u2192", Qt::Key_Right},
    {112, u"PgUp", Qt::Key_PageUp},
    {117, u"PgDown", Qt::Key_PageDown},
    {110, u"Home", Qt::Key_Home},
    {115, u"End", Qt::Key_End},
    {118, u"Ins", Qt::Key_Insert},
    {107, u"Print", Qt::Key_Print},
    {127, u"Pause", Qt::Key_Pause},
    {78, u"ScrollLock", Qt::Key_ScrollLock},
    {135, u"Menu", Qt::Key_Menu},
    {67, u"F1", Qt::Key_F1},
    {68, u"F2", Qt::Key_F2},
    {69, u"F3", Qt::Key_F3},
    {70, u"F4", Qt::Key_F4},
    {71, u"F5", Qt::Key_F5},
    {72, u"F6", Qt::Key_F6},
    {73, u"F7", Qt::Key_F7},
    {74, u"F8", Qt::Key_F8},
    {75, u"F9", Qt::Key_F9},
    {76, u"F10", Qt::Key_F10},
    {95, u"F11", Qt::Key_F11},
    {96, u"F12", Qt::Key_F12},
    {191, u"F13", Qt::Key_F13},
    {192, u"F14", Qt::Key_F14},
    {193, u"F15", Qt::Key_F15},
    {194, u"F16", Qt::Key_F16},
    {195, u"F17", Qt::Key_F17},
    {196, u"F18", Qt::Key_F18},
    {197, u"F19", Qt::Key_F19},
    {198, u"F20", Qt::Key_F20},
    {90, u"Num+0", Qt::Key_0, true},
    {87, u"Num+1", Qt::Key_1, true},
    {88, u"Num+2", Qt::Key_2, true},
    {89, u"Num+3", Qt::Key_3, true},
    {83, u"Num+4", Qt::Key_4, true},
    {84, u"Num+5", Qt::Key_5, true},
    {85, u"Num+6", Qt::Key_6, true},
    {79, u"Num+7", Qt::Key_7, true},
    {80, u"Num+8", Qt::Key_8, true},
    {81, u"Num+9", Qt::Key_9, true},
    {77, u"NumLock", Qt::Key_NumLock},
    {91, u"Num+.", Qt::Key_Period, true},
    {106, u"Num+/", Qt::Key_Slash, true},
    {104, u"Num+Enter", Qt::Key_Enter, true},
    {125, u"Num+=", Qt::Key_Equal, true},
    {82, u"Num+-", Qt::Key_Minus, true},
    {63, u"Num+*", Qt::Key_Asterisk, true},
    {86, u"Num++", Qt::Key_Plus, true},
};

const SpecialKey* specialKey(quint32 keyCode) {
    for (const SpecialKey& key : specialKeys) {
        if (key.keyCode == keyCode) {
            return &key;
        }
    }
    return nullptr;
}

// What the main block of a US keyboard types: the layout of last resort.
QString usLayoutText(quint32 keyCode) {
    // Each row is a run of consecutive keycodes beginning at `first`. Keycode 40 falls in the row
    // from 38 at index 2, which gives "d"; 36, 37 and 50 lie between the rows and match none.
    static const struct {
        quint32 first;
        const char* characters;
    } rows[] = {{10, "1234567890-="}, {24, "qwertyuiop[]"}, {38, "asdfghjkl;'`"}, {51, "\\zxcvbnm,./"}};
    for (const auto& row : rows) {
        const quint32 length = quint32(qstrlen(row.characters));
        if (keyCode >= row.first && keyCode < row.first + length) {
            return QString(QLatin1Char(row.characters[keyCode - row.first]));
        }
    }
    if (keyCode == 94) {
        return QStringLiteral("<");
    }
    return {};
}

// Raises the first character only and leaves the rest as the layout gave it; an empty text stays
// empty.
QString capitalised(const QString& text) {
    if (text.isEmpty()) {
        return text;
    }
    return text.left(1).toUpper() + text.mid(1);
}

} // namespace

// The table must be asked before the layout, or keys such as Space and the keypad digits would
// show the bare character they type. U+FFFD is the last resort, and menuKeySequence tests for it.
QString keyText(quint32 keyCode) {
    if (const SpecialKey* special = specialKey(keyCode)) {
        return QString::fromUtf16(special->text);
    }
    if (const std::optional<QString> typed = hotKeyLayoutText(keyCode)) {
        return capitalised(*typed);
    }
    const QString us = usLayoutText(keyCode);
    return us.isEmpty() ? QString(QChar(0xFFFD)) : capitalised(us);
}

QString deleteSelectionKeyText() {
    // Backspace; the canvas takes Del as well.
    return keyText(22);
}

std::optional<quint32> keyCodeForKeyText(const QString& text) {
    // 8 to 255 is the range of X keycodes, the same one keyShortcutFromEvent accepts. Going
    // upwards makes the lowest match win; with a US layout "S" is found at 39, just after "A" at
    // 38.
    for (quint32 keyCode = 8; keyCode <= 255; ++keyCode) {
        if (keyText(keyCode) == text) {
            return keyCode;
        }
    }
    return std::nullopt;
}

QString displayText(const KeyShortcut& shortcut) {
    // The order is fixed by these tests, not by the order of pressing: keycode 39 with Shift and
    // Ctrl reads "Ctrl+Shift+S" on a US layout.
    QString text;
    if (shortcut.modifiers & Qt::ControlModifier) {
        text += QLatin1String("Ctrl+");
    }
    if (shortcut.modifiers & Qt::AltModifier) {
        text += QLatin1String("Alt+");
    }
    if (shortcut.modifiers & Qt::ShiftModifier) {
        text += QLatin1String("Shift+");
    }
    if (shortcut.modifiers & Qt::MetaModifier) {
        text += QLatin1String("Meta+");
    }
    return text + keyText(shortcut.keyCode);
}

std::optional<QKeySequence> menuKeySequence(const KeyShortcut& shortcut) {
    Qt::KeyboardModifiers modifiers = shortcut.modifiers;
    int qtKey = 0;
    // Table keys take their Qt key directly, since a name such as "Return" would fail the
    // one-character test below.
    if (const SpecialKey* special = specialKey(shortcut.keyCode)) {
        qtKey = special->qtKey;
        if (special->keypad) {
            modifiers |= Qt::KeypadModifier;
        }
    } else {
        const QString text = keyText(shortcut.keyCode);
        // One character that is not the stand-in for an unknown key; Qt's key for a Latin
        // character is its upper-case code point.
        if (text.size() != 1 || text.at(0) == QChar(0xFFFD)) {
            return std::nullopt;
        }
        qtKey = text.at(0).toUpper().unicode();
    }
    return QKeySequence(QKeyCombination(modifiers, Qt::Key(qtKey)));
}

std::optional<KeyShortcut> keyShortcutFromEvent(const QKeyEvent& event) {
    if (event.type() != QEvent::KeyPress && event.type() != QEvent::KeyRelease) {
        return std::nullopt;
    }
    // Modifier keys carry a scan code too, so they have to be turned away here; the range check
    // below would let them through.
    if (isModifierOnlyKey(event.key())) {
        return std::nullopt;
    }
    const quint32 keyCode = event.nativeScanCode();
    // Qt reports 0 when the event has no scan code, which this range also rejects.
    if (keyCode < 8 || keyCode > 255) {
        return std::nullopt;
    }
    // The physical key is stored rather than event.key(), so Shift with the "1" key stays keycode
    // 10 plus Shift instead of becoming "!".
    return KeyShortcut(keyCode, event.modifiers());
}

// Num Lock has a text in the table above, yet being listed here it never becomes a shortcut from
// an event.
bool isModifierOnlyKey(int qtKey) {
    switch (qtKey) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_Hyper_L:
    case Qt::Key_Hyper_R:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
        return true;
    default:
        return false;
    }
}
