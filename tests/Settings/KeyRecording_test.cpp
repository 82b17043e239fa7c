#include "Platform/HotKeyRegistryFake.h"
#include "Platform/Preferences.h"
#include "Settings/KeyRecording.h"
#include "Settings/MacKey.h"
#include "Settings/ShortcutStore.h"
#include "support/TestApplication.h"

#include <QKeyEvent>
#include <QSignalSpy>
#include <gtest/gtest.h>
#include <memory>

namespace {

// X keycodes of keys the tables below press.
constexpr quint32 escapeKey = 9;
constexpr quint32 returnKey = 36;
constexpr quint32 tabKey = 23;
constexpr quint32 backspaceKey = 22;
constexpr quint32 keypadEnterKey = 104;
constexpr quint32 deleteKey = 119;
constexpr quint32 leftKey = 113;
constexpr quint32 rightKey = 114;
constexpr quint32 upKey = 111;
constexpr quint32 downKey = 116;
constexpr quint32 f5Key = 71;

const KeyShortcut letterQ = macKey(12);

QKeyEvent press(quint32 keyCode, Qt::KeyboardModifiers modifiers, int qtKey = Qt::Key_A) {
    return QKeyEvent(QEvent::KeyPress, qtKey, modifiers, keyCode, 0, 0);
}

class KeyRecordingTest : public ::testing::Test {
protected:
    KeyRecordingTest()
        : preferences(testScratchFolder() + QStringLiteral("/recording-%1.conf").arg(++count)),
          registry(preferences, hotKeys), store(registry) {}

    std::unique_ptr<KeyRecording> recorder(ShortcutAction action) {
        return std::make_unique<KeyRecording>(registry, shortcutName(action),
                                              isBareKey(action) ? KeyRecorderKind::bareKey
                                                                : KeyRecorderKind::chord);
    }

    static inline int count = 0;
    HotKeyRegistryFake hotKeys;
    Preferences preferences;
    ShortcutRegistry registry;
    ShortcutStore store;
};

} // namespace

TEST_F(KeyRecordingTest, TheBareKeyRecorderTakesOneKeyWithShiftOrAltAndRefusesTheRest) {
    const struct {
        const char* what;
        quint32 keyCode;
        Qt::KeyboardModifiers modifiers;
        KeyRecording::Outcome outcome;
    } cases[] = {
        {"a letter", letterQ.keyCode, Qt::NoModifier, KeyRecording::Outcome::accepted},
        {"a digit", macKey(18).keyCode, Qt::NoModifier, KeyRecording::Outcome::accepted},
        {"punctuation", macKey(43).keyCode, Qt::NoModifier, KeyRecording::Outcome::accepted},
        {"Space", 65, Qt::NoModifier, KeyRecording::Outcome::accepted},
        {"an F key", f5Key, Qt::NoModifier, KeyRecording::Outcome::accepted},
        {"Shift", letterQ.keyCode, Qt::ShiftModifier, KeyRecording::Outcome::accepted},
        {"Alt", letterQ.keyCode, Qt::AltModifier, KeyRecording::Outcome::accepted},
        {"Shift and Alt", letterQ.keyCode, Qt::ShiftModifier | Qt::AltModifier,
         KeyRecording::Outcome::accepted},
        {"other flags are dropped", letterQ.keyCode, Qt::GroupSwitchModifier,
         KeyRecording::Outcome::accepted},
        {"Ctrl", letterQ.keyCode, Qt::ControlModifier, KeyRecording::Outcome::refused},
        {"Meta (Super)", letterQ.keyCode, Qt::MetaModifier, KeyRecording::Outcome::refused},
        {"Return", returnKey, Qt::NoModifier, KeyRecording::Outcome::refused},
        {"Tab", tabKey, Qt::NoModifier, KeyRecording::Outcome::refused},
        {"Backspace", backspaceKey, Qt::NoModifier, KeyRecording::Outcome::refused},
        {"keypad Enter", keypadEnterKey, Qt::NoModifier, KeyRecording::Outcome::refused},
        {"Delete", deleteKey, Qt::NoModifier, KeyRecording::Outcome::refused},
        {"Left", leftKey, Qt::ShiftModifier, KeyRecording::Outcome::refused},
        {"Right", rightKey, Qt::AltModifier, KeyRecording::Outcome::refused},
        {"Up", upKey, Qt::NoModifier, KeyRecording::Outcome::refused},
        {"Down", downKey, Qt::NoModifier, KeyRecording::Outcome::refused},
        {"Escape", escapeKey, Qt::NoModifier, KeyRecording::Outcome::cancelled},
    };
    for (const auto& c : cases) {
        store.resetAllShortcuts();
        const std::unique_ptr<KeyRecording> recording = recorder(ShortcutAction::toolArrow);
        QSignalSpy refusals(recording.get(), &KeyRecording::refused);
        const KeyShortcut before = *store.currentKey(ShortcutAction::toolArrow);
        recording->startRecording();
        ASSERT_TRUE(hotKeys.isPaused());
        EXPECT_EQ(recording->labelText(), QStringLiteral("Press a key"));

        EXPECT_EQ(recording->handleKeyPress(press(c.keyCode, c.modifiers)), c.outcome) << c.what;
        EXPECT_FALSE(recording->isRecording()) << c.what;
        EXPECT_FALSE(hotKeys.isPaused()) << c.what;
        const bool accepted = c.outcome == KeyRecording::Outcome::accepted;
        EXPECT_EQ(store.currentKey(ShortcutAction::toolArrow),
                  accepted ? KeyShortcut(c.keyCode, c.modifiers) : before)
            << c.what;
        EXPECT_EQ(recording->isRejected(), c.outcome == KeyRecording::Outcome::refused) << c.what;
        EXPECT_EQ(refusals.size(), c.outcome == KeyRecording::Outcome::refused ? 1 : 0) << c.what;
        EXPECT_EQ(recording->labelText(), displayText(*store.currentKey(ShortcutAction::toolArrow)))
            << c.what;
    }
}

TEST_F(KeyRecordingTest, AModifierAloneKeepsWaitingAndTheRefusedLookLastsUntilTheNextRecording) {
    const std::unique_ptr<KeyRecording> recording = recorder(ShortcutAction::toolText);
    recording->startRecording();
    EXPECT_EQ(recording->handleKeyPress(press(50, Qt::ShiftModifier, Qt::Key_Shift)),
              KeyRecording::Outcome::ignored);
    EXPECT_TRUE(recording->isRecording());
    EXPECT_EQ(recording->handleKeyPress(press(letterQ.keyCode, Qt::ControlModifier)),
              KeyRecording::Outcome::refused);
    EXPECT_TRUE(recording->isRejected());
    EXPECT_FALSE(recording->refusal().isEmpty());

    recording->toggleRecording();
    EXPECT_TRUE(recording->isRecording());
    EXPECT_FALSE(recording->isRejected());
    recording->toggleRecording();
    EXPECT_FALSE(recording->isRecording());
    EXPECT_EQ(store.currentKey(ShortcutAction::toolText), shortcutName(ShortcutAction::toolText).defaultKey);
}

TEST_F(KeyRecordingTest, AKeyAnotherCommandHoldsIsTakenAndBothAreFlagged) {
    const std::unique_ptr<KeyRecording> recording = recorder(ShortcutAction::toolLine);
    recording->startRecording();
    const KeyShortcut arrowKey = *store.currentKey(ShortcutAction::toolArrow);
    EXPECT_EQ(recording->offer(arrowKey), KeyRecording::Outcome::accepted);
    EXPECT_EQ(store.conflictedActions(), (QSet{ShortcutAction::toolArrow, ShortcutAction::toolLine}));
}

TEST_F(KeyRecordingTest, TheChordRecorderRefusesBareCaptureKeysAndTheKeysEveryProgramKeeps) {
    const struct {
        ShortcutAction action;
        KeyShortcut key;
        bool accepted;
    } cases[] = {
        {ShortcutAction::captureArea, macKey(21, Qt::ControlModifier | Qt::ShiftModifier), true},
        {ShortcutAction::captureArea, macKey(21, Qt::MetaModifier), true},
        {ShortcutAction::captureArea, macKey(21), false},                    // a bare digit
        {ShortcutAction::captureArea, macKey(21, Qt::ShiftModifier), false}, // Shift alone is typing
        {ShortcutAction::captureScreen, KeyShortcut(f5Key, Qt::NoModifier), false},
        {ShortcutAction::zoomIn, KeyShortcut(f5Key, Qt::NoModifier), true}, // a local F key
        {ShortcutAction::zoomIn, macKey(12), false},                        // a local bare letter
        {ShortcutAction::zoomIn, macKey(12, Qt::AltModifier), true},
        {ShortcutAction::newCanvas, macKey(8, Qt::ControlModifier), false},      // Ctrl+C
        {ShortcutAction::newCanvas, macKey(9, Qt::ControlModifier), false},      // Ctrl+V
        {ShortcutAction::newCanvas, macKey(6, Qt::ControlModifier), false},      // Ctrl+Z
        {ShortcutAction::newCanvas, macKey(0, Qt::ControlModifier), false},      // Ctrl+A
        {ShortcutAction::newCanvas, macKey(7, Qt::ControlModifier), false},      // Ctrl+X
        {ShortcutAction::captureWindow, macKey(13, Qt::ControlModifier), false}, // Ctrl+W
        {ShortcutAction::newCanvas, macKey(43, Qt::ControlModifier), false},     // Ctrl+,
        {ShortcutAction::newCanvas, macKey(8, Qt::ControlModifier | Qt::ShiftModifier), true},
    };
    for (const auto& c : cases) {
        store.resetAllShortcuts();
        const std::unique_ptr<KeyRecording> recording = recorder(c.action);
        ASSERT_EQ(recording->kind(), KeyRecorderKind::chord);
        recording->startRecording();
        const std::optional<KeyShortcut> before = store.currentKey(c.action);
        EXPECT_EQ(recording->offer(c.key),
                  c.accepted ? KeyRecording::Outcome::accepted : KeyRecording::Outcome::refused)
            << rawValue(c.action).toStdString() << " " << displayText(c.key).toStdString();
        EXPECT_EQ(store.currentKey(c.action), c.accepted ? std::optional(c.key) : before);
    }
}

TEST_F(KeyRecordingTest, OnlyTheRecorderThatPausedTheCaptureKeysResumesThem) {
    std::unique_ptr<KeyRecording> first = recorder(ShortcutAction::toolArrow);
    std::unique_ptr<KeyRecording> second = recorder(ShortcutAction::toolLine);
    first->startRecording();
    second->stopRecording(); // a recorder that was not recording goes away
    second.reset();
    EXPECT_TRUE(hotKeys.isPaused());

    QList<ShortcutAction> captured;
    store.installCaptureHandlers([&](ShortcutAction action) { captured.append(action); });
    const KeyShortcut areaKey = *store.currentKey(ShortcutAction::captureArea);
    hotKeys.press(areaKey);
    QCoreApplication::processEvents();
    EXPECT_TRUE(captured.isEmpty());

    first.reset(); // leaving the screen while recording
    EXPECT_FALSE(hotKeys.isPaused());
    hotKeys.press(areaKey);
    QCoreApplication::processEvents();
    EXPECT_EQ(captured, QList{ShortcutAction::captureArea});
}

TEST_F(KeyRecordingTest, ClearingLeavesTheCommandWithoutAKeyAndARecordingGoesOn) {
    const std::unique_ptr<KeyRecording> recording = recorder(ShortcutAction::showBackground);
    ASSERT_EQ(recording->kind(), KeyRecorderKind::bareKey);
    ASSERT_TRUE(recording->hasKey());
    recording->startRecording();
    recording->clearKey();
    EXPECT_TRUE(recording->isRecording());
    EXPECT_FALSE(recording->hasKey());
    recording->stopRecording();
    EXPECT_EQ(recording->labelText(), QStringLiteral("Record"));
    EXPECT_TRUE(store.isCustomized(ShortcutAction::showBackground));
}
