/*
 * Sends key presses to the editor's key handler and checks what they change in the document, the
 * chrome, the readout and the preferences. The handler answers whether it took the key, and a
 * false answer lets the key go on elsewhere, so both the answer and the effect are tested. What is
 * taken depends on the selection, the current tool, whether the canvas is empty and whether a text
 * is being edited. Time comes from a clock that the tests move by hand, which makes the grouping
 * of undo steps exact.
 */
#include "Document/Document/CanvasDocument.h"
#include "Editor/Commands/EditorCommands.h"
#include "Editor/Commands/EditorKeys.h"
#include "Editor/View/CanvasChromeState.h"
#include "Editor/View/CanvasReadout.h"
#include "Editor/View/EditorViewport.h"
#include "Platform/HotKeyRegistryFake.h"
#include "Platform/Preferences.h"
#include "Settings/ShortcutStore.h"
#include "support/TestApplication.h"

#include <QKeyEvent>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>

namespace {

QImage bluePicture() {
    QImage image(200, 100, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::blue);
    return image;
}

// Carries a Qt key code and no native scan code, which suits the fixed keys such as arrows, Tab
// and Escape. Command keys need commandKey instead.
QKeyEvent press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    return QKeyEvent(QEvent::KeyPress, key, modifiers);
}

// Members are built in the order they are declared, and each is handed to later ones: the folder
// to the preferences, those to the registry, and nearly everything to the keys. Moving a
// declaration can pass on an object that is not built yet.
class EditorKeysTest : public ::testing::Test {
protected:
    EditorKeysTest()
        : preferences(folder.filePath(QStringLiteral("prefs.conf"))), registry(preferences, hotKeys),
          shortcuts(registry), viewport(document),
          keys(document, viewport, commands, shortcuts, chrome, readout, preferences) {
        // The clock reads the member at each call, so a test moves time forward by adding
        // milliseconds to it.
        keys.setClock([this] { return now; });
    }

    // A press of the key a command is bound to.
    QKeyEvent commandKey(ShortcutAction action) {
        // The action must have a key, as the result is used unchecked. The event names an unknown
        // Qt key and puts the shortcut's code in the native scan code, so the match rests on the
        // scan code and the modifiers.
        const KeyShortcut key = *shortcuts.currentKey(action);
        return QKeyEvent(QEvent::KeyPress, Qt::Key_unknown, key.modifiers, key.keyCode, 0, 0);
    }

    QUuid addPicture() {
        const QUuid id = document.addImage(bluePicture());
        document.selectOnly(id);
        return id;
    }

    QTemporaryDir folder{testScratchFolder() + QStringLiteral("/keys-XXXXXX")};
    Preferences preferences;
    HotKeyRegistryFake hotKeys;
    ShortcutRegistry registry;
    ShortcutStore shortcuts;
    CanvasDocument document;
    EditorViewport viewport;
    EditorCommands commands;
    CanvasChromeState chrome;
    CanvasReadout readout;
    EditorKeys keys;
    qint64 now = 1000;
};

TEST_F(EditorKeysTest, ArrowsNudgeTheSelectionByOneOrTenPoints) {
    const QUuid id = addPicture();
    struct Case {
        int key;
        Qt::KeyboardModifiers modifiers;
        QPointF move;
    };
    const Case cases[] = {
        {Qt::Key_Right, Qt::NoModifier, {1, 0}},     {Qt::Key_Left, Qt::NoModifier, {-1, 0}},
        {Qt::Key_Up, Qt::NoModifier, {0, -1}},       {Qt::Key_Down, Qt::NoModifier, {0, 1}},
        {Qt::Key_Right, Qt::ShiftModifier, {10, 0}}, {Qt::Key_Up, Qt::ShiftModifier, {0, -10}},
    };
    for (const Case& c : cases) {
        // Each move is measured from the position just before it, so the cases may add up without
        // disturbing one another.
        const QPointF before = document.element(id)->position;
        EXPECT_TRUE(keys.handleKeyDown(press(c.key, c.modifiers)));
        EXPECT_EQ(document.element(id)->position - before, c.move) << c.key;
    }
    // Alt with Up or Down is left alone, while Alt with Left or Right rotates, as the next test
    // shows.
    EXPECT_FALSE(keys.handleKeyDown(press(Qt::Key_Up, Qt::AltModifier)));
    EXPECT_FALSE(keys.handleKeyDown(press(Qt::Key_Down, Qt::AltModifier)));
    document.setSelectedIDs({});
    EXPECT_FALSE(keys.handleKeyDown(press(Qt::Key_Right))) << "nothing selected: the arrow goes on";
}

TEST_F(EditorKeysTest, RotationKeysWithinSevenTenthsOfASecondAreOneUndoStep) {
    const QUuid id = addPicture();
    // Counts the undo steps by name, so steps made by adding the picture do not matter.
    const auto rotateSteps = [&] {
        return std::count_if(
            document.undoStack().begin(), document.undoStack().end(),
            [](const CanvasDocument::Snapshot& s) { return s.name == QStringLiteral("Rotate"); });
    };
    // The presses come at 1000, 1500 and 2000. The last is a full second after the first and still
    // joins the same step, so the time is counted from the previous press and not from the start
    // of the run.
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(keys.handleKeyDown(press(Qt::Key_Right, Qt::AltModifier)));
        now += 500;
    }
    EXPECT_EQ(rotateSteps(), 1);
    EXPECT_NEAR(document.element(id)->rotation, 3 * M_PI / 180, 1e-9);
    now += 300; // 0.8 s after the last press
    keys.handleKeyDown(press(Qt::Key_Left, Qt::AltModifier | Qt::ShiftModifier));
    EXPECT_EQ(rotateSteps(), 2);
    // Alt alone turns by 1 degree and with Shift by 15, so 3 - 15 = -12.
    EXPECT_NEAR(document.element(id)->rotation, -12 * M_PI / 180, 1e-9);

    // An arrow does not turn, and turning nothing records nothing.
    const QUuid arrow = *document.addDrawnElement(EditorTool::arrow, {10, 10}, {200, 120});
    document.selectOnly(arrow);
    const qsizetype steps = document.undoStack().size();
    // Moves well past the grouping time, so an unchanged step count cannot come from joining an
    // earlier rotation.
    now += 5000;
    EXPECT_TRUE(keys.handleKeyDown(press(Qt::Key_Right, Qt::AltModifier)));
    EXPECT_EQ(document.undoStack().size(), steps);
    EXPECT_EQ(document.element(arrow)->rotation, 0);
}

TEST_F(EditorKeysTest, TabCyclesVisibleUnlockedElementsWithWrap) {
    const QUuid bottom = addPicture();
    const QUuid locked = addPicture();
    const QUuid hidden = addPicture();
    const QUuid top = addPicture();
    document.updateElement(locked, [](CanvasElement& e) { e.isLocked = true; });
    document.updateElement(hidden, [](CanvasElement& e) { e.isHidden = true; });
    document.setSelectedIDs({});
    // Qt reports Shift+Tab as Backtab. With nothing selected, going backwards starts at the
    // top-most element.
    EXPECT_TRUE(keys.handleKeyDown(press(Qt::Key_Backtab, Qt::ShiftModifier)));
    EXPECT_EQ(document.selectedIDs(), QSet<QUuid>{top});
    EXPECT_TRUE(readout.keyboardFocus());
    EXPECT_TRUE(keys.handleKeyDown(press(Qt::Key_Tab)));
    EXPECT_EQ(document.selectedIDs(), QSet<QUuid>{bottom}) << "wraps from the top-most";
    // From the bottom the next two elements are locked and hidden, so the step lands on the
    // fourth.
    EXPECT_TRUE(keys.handleKeyDown(press(Qt::Key_Tab)));
    EXPECT_EQ(document.selectedIDs(), QSet<QUuid>{top}) << "skips locked and hidden elements";
}

TEST_F(EditorKeysTest, EscapeLeavesTheToolThenTheSelection) {
    const QUuid id = addPicture();
    document.setTool(EditorTool::arrow);
    EXPECT_TRUE(keys.handleKeyDown(press(Qt::Key_Escape)));
    EXPECT_EQ(document.tool(), EditorTool::select);
    // The first Escape gives up the tool and keeps the selection; it takes a second one to clear
    // that.
    EXPECT_EQ(document.selectedIDs(), QSet<QUuid>{id});
    EXPECT_TRUE(keys.handleKeyDown(press(Qt::Key_Escape)));
    EXPECT_TRUE(document.selectedIDs().isEmpty());
    EXPECT_TRUE(keys.handleKeyDown(press(Qt::Key_Delete))) << "Delete without a selection is still taken";
    EXPECT_EQ(document.elements().size(), 1);
}

TEST_F(EditorKeysTest, AnEmptyCanvasTakesOnlyEscapeAndTheStartingCommands) {
    document.setTool(EditorTool::arrow);
    EXPECT_TRUE(keys.handleKeyDown(press(Qt::Key_Escape)));
    EXPECT_EQ(document.tool(), EditorTool::select);
    EXPECT_FALSE(keys.handleKeyDown(press(Qt::Key_Delete)));
    // The same key picks the arrow tool once there is a picture, as the next test shows. With
    // nothing on the canvas it is refused and the tool stays as it was.
    EXPECT_FALSE(keys.handleKeyDown(commandKey(ShortcutAction::toolArrow)));
    EXPECT_EQ(document.tool(), EditorTool::select);
    int imports = 0;
    commands.setHandler(ShortcutAction::importImages, [&] { ++imports; });
    EXPECT_TRUE(keys.handleKeyDown(commandKey(ShortcutAction::importImages)));
    EXPECT_EQ(imports, 1);
}

TEST_F(EditorKeysTest, CommandKeysRunTheirCommands) {
    addPicture();
    EXPECT_TRUE(keys.handleKeyDown(commandKey(ShortcutAction::toolArrow)));
    EXPECT_EQ(document.tool(), EditorTool::arrow);
    EXPECT_TRUE(keys.handleKeyDown(commandKey(ShortcutAction::showBackground)));
    EXPECT_TRUE(chrome.showBackground());
    EXPECT_TRUE(keys.handleKeyDown(commandKey(ShortcutAction::toggleInspector)));
    // Read with false as the fallback, so a true answer must have been stored.
    EXPECT_TRUE(preferences.boolValue(QStringLiteral("vistrola.showInspector"), false));
    // Both starting values lie close to the ends checked here: one press takes 3.5 to 4, and
    // another takes 0.055 down to 0.05.
    document.setZoom(3.5);
    keys.handleKeyDown(commandKey(ShortcutAction::zoomIn));
    EXPECT_DOUBLE_EQ(document.zoom(), 4);
    document.setZoom(0.055);
    keys.handleKeyDown(commandKey(ShortcutAction::zoomOut));
    EXPECT_DOUBLE_EQ(document.zoom(), 0.05);
    // Ctrl+Z is no command shortcut: it goes on to the menus.
    EXPECT_FALSE(keys.handleKeyDown(QKeyEvent(QEvent::KeyPress, Qt::Key_Z, Qt::ControlModifier, 52, 0, 0)));
}

TEST_F(EditorKeysTest, NothingIsTakenWhileATextIsEdited) {
    const QUuid text = document.addText(QStringLiteral("Hi"), {100, 100}, false);
    document.selectOnly(text);
    // Return on a selected text starts editing it. From then on even Escape and a bound command
    // are refused, so that typing reaches the text.
    EXPECT_TRUE(keys.handleKeyDown(press(Qt::Key_Return)));
    EXPECT_EQ(document.editingTextID(), text);
    EXPECT_FALSE(keys.handleKeyDown(press(Qt::Key_Escape)));
    EXPECT_FALSE(keys.handleKeyDown(commandKey(ShortcutAction::duplicate)));
    EXPECT_EQ(document.elements().size(), 1);
}

} // namespace
