/*
 * Checks how a shortcut made of a key position and modifiers is shown as text, handed to menus,
 * read from key events and stored as JSON. Most cases begin with a Mac virtual key code, which
 * macKey turns into the position code a KeyShortcut holds. From there the shortcut goes to
 * displayText, menuKeySequence or ShortcutBindings::encode. In the other direction
 * keyShortcutFromEvent and ShortcutBindings::decode give a shortcut, or nullopt when the input
 * names no usable key.
 */
#include "Settings/KeyShortcut.h"
#include "Settings/MacKey.h"
#include "Settings/MacVirtualKeys.h"
#include "Settings/ShortcutBindings.h"

#include <QKeyEvent>
#include <gtest/gtest.h>

namespace {

// Decodes the tables' literals as UTF-8, which the arrow texts need: "←" takes three bytes there
// but is one character in the QString.
QString text(const char* utf8) {
    return QString::fromUtf8(utf8);
}

} // namespace

// Without a display the US layout stands in, so the texts are those of a US keyboard.
TEST(KeyShortcut, DisplayTextOfEveryKeyAtItsPosition) {
    const struct {
        int macVirtualKey;
        const char* text;
    } keys[] = {
        {0, "A"},          {11, "B"},     {8, "C"},      {2, "D"},          {14, "E"},       {3, "F"},
        {5, "G"},          {4, "H"},      {34, "I"},     {38, "J"},         {40, "K"},       {37, "L"},
        {46, "M"},         {45, "N"},     {31, "O"},     {35, "P"},         {12, "Q"},       {15, "R"},
        {1, "S"},          {17, "T"},     {32, "U"},     {9, "V"},          {13, "W"},       {7, "X"},
        {16, "Y"},         {6, "Z"},      {18, "1"},     {19, "2"},         {20, "3"},       {21, "4"},
        {23, "5"},         {22, "6"},     {26, "7"},     {28, "8"},         {25, "9"},       {29, "0"},
        {27, "-"},         {24, "="},     {33, "["},     {30, "]"},         {41, ";"},       {39, "'"},
        {50, "`"},         {42, "\\"},    {43, ","},     {47, "."},         {44, "/"},       {10, "<"},
        {36, "Return"},    {48, "Tab"},   {49, "Space"}, {51, "Backspace"}, {53, "Esc"},     {117, "Del"},
        {114, "Ins"},      {115, "Home"}, {119, "End"},  {116, "PgUp"},     {121, "PgDown"}, {123, "←"},
        {124, "→"},        {125, "↓"},    {126, "↑"},    {122, "F1"},       {120, "F2"},     {99, "F3"},
        {118, "F4"},       {96, "F5"},    {97, "F6"},    {98, "F7"},        {100, "F8"},     {101, "F9"},
        {109, "F10"},      {103, "F11"},  {111, "F12"},  {105, "F13"},      {107, "F14"},    {113, "F15"},
        {106, "F16"},      {64, "F17"},   {79, "F18"},   {80, "F19"},       {90, "F20"},     {82, "Num+0"},
        {83, "Num+1"},     {84, "Num+2"}, {85, "Num+3"}, {86, "Num+4"},     {87, "Num+5"},   {88, "Num+6"},
        {89, "Num+7"},     {91, "Num+8"}, {92, "Num+9"}, {71, "NumLock"},   {65, "Num+."},   {75, "Num+/"},
        {76, "Num+Enter"}, {81, "Num+="}, {78, "Num+-"}, {67, "Num+*"},     {69, "Num++"},
    };
    // A set drops duplicates, so two virtual key codes that map to one position leave it smaller
    // than the table.
    QSet<quint32> positions;
    for (const auto& key : keys) {
        const quint32 keyCode = keyCodeForMacVirtualKey(key.macVirtualKey);
        // Zero is the answer for a code without a key, so the test stops here before 0 is looked
        // up as if it were a position.
        ASSERT_NE(keyCode, 0u) << key.macVirtualKey;
        positions.insert(keyCode);
        EXPECT_EQ(keyText(keyCode), text(key.text)) << key.macVirtualKey;
    }
    EXPECT_EQ(positions.size(), qsizetype(std::size(keys))) << "two key codes share a position";
    EXPECT_EQ(keyCodeForMacVirtualKey(52), 0u); // no key has that code
    // A position without a name reads as the replacement character U+FFFD, not as an empty text.
    EXPECT_EQ(keyText(200), QString(QChar(0xFFFD)));
}

// The order is Ctrl, Alt, Shift, Meta, then the key. Flags combined with | carry no order of their
// own, so displayText has to impose it: Meta and Alt on the 4 key give "Alt+Meta+4".
TEST(KeyShortcut, ModifiersComeFirstInAFixedOrder) {
    const struct {
        Qt::KeyboardModifiers modifiers;
        const char* text;
    } cases[] = {
        {Qt::NoModifier, "4"},
        {Qt::ControlModifier, "Ctrl+4"},
        {Qt::AltModifier, "Alt+4"},
        {Qt::ShiftModifier, "Shift+4"},
        {Qt::MetaModifier, "Meta+4"},
        {Qt::MetaModifier | Qt::ShiftModifier | Qt::AltModifier | Qt::ControlModifier,
         "Ctrl+Alt+Shift+Meta+4"},
        {Qt::ShiftModifier | Qt::ControlModifier, "Ctrl+Shift+4"},
        {Qt::MetaModifier | Qt::AltModifier, "Alt+Meta+4"},
        // Flags a shortcut never carries are dropped when it is made.
        {Qt::KeypadModifier | Qt::GroupSwitchModifier | Qt::ControlModifier, "Ctrl+4"},
    };
    for (const auto& c : cases) {
        // Virtual key 21 is the 4 key in every row, so only the modifier part of the text varies.
        EXPECT_EQ(displayText(macKey(21, c.modifiers)), text(c.text));
    }
    EXPECT_EQ(displayText(macKey(49, Qt::MetaModifier | Qt::AltModifier)), QStringLiteral("Alt+Meta+Space"));
}

// The sequence names the unshifted key and keeps Shift as a flag: position 30 with Ctrl and Shift
// becomes Ctrl+Shift+BracketRight, not a brace. Virtual key 89 is given without modifiers and
// still yields KeypadModifier with Key_7, so that flag is derived from the position and tells the
// keypad's 7 from the one in the digit row.
TEST(KeyShortcut, MenuKeySequences) {
    const struct {
        KeyShortcut key;
        QKeySequence expected;
    } cases[] = {
        {macKey(1, Qt::ControlModifier | Qt::AltModifier), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_S)},
        {macKey(30, Qt::ControlModifier | Qt::ShiftModifier),
         QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_BracketRight)},
        {macKey(44, Qt::ControlModifier), QKeySequence(Qt::CTRL | Qt::Key_Slash)},
        {macKey(9), QKeySequence(Qt::Key_V)},
        {macKey(49, Qt::MetaModifier | Qt::AltModifier), QKeySequence(Qt::META | Qt::ALT | Qt::Key_Space)},
        {macKey(36, Qt::ShiftModifier), QKeySequence(Qt::SHIFT | Qt::Key_Return)},
        {macKey(96, Qt::ControlModifier), QKeySequence(Qt::CTRL | Qt::Key_F5)},
        {macKey(3), QKeySequence(Qt::Key_F)},
        {macKey(89), QKeySequence(Qt::KeypadModifier | Qt::Key_7)},
        {macKey(24, Qt::ControlModifier), QKeySequence(Qt::CTRL | Qt::Key_Equal)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(menuKeySequence(c.key), c.expected) << displayText(c.key).toStdString();
    }
    // A key nobody can name gets no key equivalent.
    EXPECT_EQ(menuKeySequence(KeyShortcut(200, Qt::ControlModifier)), std::nullopt);
}

TEST(KeyShortcut, FromKeyEventsKeepsThePositionAndDropsLockAndKeypadFlags) {
    // The event's native scan code carries the position. For the 4 key it is 13, as the stored
    // form further down shows.
    const quint32 keyCodeOf4 = keyCodeForMacVirtualKey(21);
    const KeyShortcut ctrlShift4(keyCodeOf4, Qt::ControlModifier | Qt::ShiftModifier);
    // With Shift held a US layout reports "$": the position, not the character, makes the key.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Dollar, Qt::ControlModifier | Qt::ShiftModifier, keyCodeOf4, 0,
                    0);
    EXPECT_EQ(keyShortcutFromEvent(press), ctrlShift4);
    // A release must equal its press even though the native modifiers differ, or the two could not
    // be matched to the same shortcut.
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Dollar, Qt::ControlModifier | Qt::ShiftModifier, keyCodeOf4,
                      0, 0x2 /* Caps Lock */);
    EXPECT_EQ(keyShortcutFromEvent(release), ctrlShift4);
    // The position 79 already identifies the keypad key, so KeypadModifier is dropped and the
    // shortcut compares equal to one made with no modifiers.
    QKeyEvent keypad(QEvent::KeyPress, Qt::Key_7, Qt::KeypadModifier, 79, 0, 0);
    EXPECT_EQ(keyShortcutFromEvent(keypad), KeyShortcut(79, Qt::NoModifier));

    // A modifier key pressed alone is no shortcut, although its event has a position.
    QKeyEvent modifierAlone(QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier, 50, 0, 0);
    EXPECT_EQ(keyShortcutFromEvent(modifierAlone), std::nullopt);
    // This constructor leaves the native scan code at 0, so there is no position to build from,
    // even with Key_A set.
    QKeyEvent noPosition(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier);
    EXPECT_EQ(keyShortcutFromEvent(noPosition), std::nullopt);
    // Only the event type rules this one out: it carries a position, but it is neither a press nor
    // a release.
    QKeyEvent shortcutOverride(QEvent::ShortcutOverride, Qt::Key_A, Qt::NoModifier, 38, 0, 0);
    EXPECT_EQ(keyShortcutFromEvent(shortcutOverride), std::nullopt);
}

TEST(KeyShortcut, StoredFormRoundTripsAndRefusesWhatNoKeyboardHas) {
    const KeyShortcut key = macKey(21, Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
    // The text is compared exactly, so key names, their order and the spacing are part of the
    // stored form. Ctrl is 256, as the table below shows, which leaves 2560 for Alt and Shift
    // together: 256 + 2560 = 2816.
    EXPECT_EQ(ShortcutBindings::encode(key), QStringLiteral("{\"keyCode\":13,\"modifiers\":2816}"));
    EXPECT_EQ(ShortcutBindings::decode(ShortcutBindings::encode(key)), key);
    // Covers Meta, which the first shortcut lacks, with a position given directly instead of
    // through a virtual key code.
    EXPECT_EQ(ShortcutBindings::decode(ShortcutBindings::encode(KeyShortcut(133, Qt::MetaModifier))),
              KeyShortcut(133, Qt::MetaModifier));

    // Both fields must be present as whole numbers in range; their order is free. Positions 7, 256
    // and -1 are refused, as are a fraction, a quoted number and a negative modifier value. In 257
    // the extra 1 is ignored and the 256 still means Ctrl. 1e400 is too large for a double and
    // must not turn into a position.
    const struct {
        const char* stored;
        std::optional<KeyShortcut> expected;
    } cases[] = {
        {R"({"modifiers":256,"keyCode":57})", KeyShortcut(57, Qt::ControlModifier)},
        // Bits that mean no modifier are ignored.
        {R"({"keyCode":57,"modifiers":257})", KeyShortcut(57, Qt::ControlModifier)},
        {"false", std::nullopt},
        {"", std::nullopt},
        {"{", std::nullopt},
        {"[13, 256]", std::nullopt},
        {R"({"keyCode":57})", std::nullopt},
        {R"({"modifiers":256})", std::nullopt},
        {R"({"keyCode":"57","modifiers":256})", std::nullopt},
        {R"({"keyCode":57.5,"modifiers":256})", std::nullopt},
        {R"({"keyCode":7,"modifiers":0})", std::nullopt},
        {R"({"keyCode":256,"modifiers":0})", std::nullopt},
        {R"({"keyCode":-1,"modifiers":0})", std::nullopt},
        {R"({"keyCode":57,"modifiers":-256})", std::nullopt},
        {R"({"keyCode":1e400,"modifiers":0})", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ShortcutBindings::decode(QString::fromUtf8(c.stored)), c.expected) << c.stored;
    }
}
