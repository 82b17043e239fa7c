/*
 * Builds an editor window on an empty canvas with scripted prompts and checks what its menus,
 * shortcuts and toolbar show and do. The fixture wipes the process-wide preferences, recovered
 * session and shortcuts, then wires the document, its file handling, the window and the window's
 * file part together in that order. Tests change the document or the shared shortcut store, let
 * queued events run, and read the resulting actions. Whole menus are flattened to indented text
 * and compared with stored text files, so a changed title, key or enabled state shows up as a
 * changed line.
 */
#include "Document/Document/CanvasDocument.h"
#include "Document/File/SessionRecovery.h"
#include "Editor/Commands/EditorActions.h"
#include "Editor/Commands/EditorCommands.h"
#include "Editor/Files/DocumentFiles.h"
#include "Editor/Files/ScriptedDocumentPrompts.h"
#include "Editor/Widgets/Window/EditorActionBinder.h"
#include "Editor/Widgets/Window/EditorToolbar.h"
#include "Editor/Widgets/Window/EditorWindow.h"
#include "Editor/Widgets/Window/EditorWindowFiles.h"
#include "Platform/Preferences.h"
#include "Settings/MacVirtualKeys.h"
#include "Settings/ShortcutStore.h"
#include "support/TestApplication.h"
#include "support/WaitingAssertions.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Every menu of the menu bar, one line per item shown: title, key and whether it can be chosen.
void dumpMenu(const QMenu* menu, int depth, QString& out) {
    // Each level adds two spaces: the menu bar starts at depth 1, so a menu's own items stand two
    // spaces in and those of its submenu four.
    const QString indent(depth * 2, QLatin1Char(' '));
    for (const QAction* action : menu->actions()) {
        // Hidden actions leave no line at all, so hiding an item and disabling it give different
        // dumps.
        if (!action->isVisible()) {
            continue;
        }
        if (action->isSeparator()) {
            out += indent + QStringLiteral("----\n");
            continue;
        }
        // Qt writes a literal ampersand in an action's text as "&&"; the dump shows it as a person
        // sees it.
        out += indent + QString(action->text()).replace(QStringLiteral("&&"), QStringLiteral("&"));
        if (action->menu()) {
            out += QStringLiteral(" \u25B8");
        }
        // PortableText spells keys the same way whatever the platform or language, which keeps the
        // stored files comparable. An item without a key leaves this column empty.
        const QString key = action->shortcut().toString(QKeySequence::PortableText);
        out += QStringLiteral(" | ") + key + QStringLiteral(" | ") +
               (action->isEnabled() ? QStringLiteral("on") : QStringLiteral("off")) + QLatin1Char('\n');
        if (action->menu()) {
            // The submenu's own title, key and state are already written, so its items follow
            // directly beneath it.
            dumpMenu(action->menu(), depth + 1, out);
        }
    }
}

QString dumpMenuBar(const QMenuBar* bar) {
    QString out;
    // An entry of the bar that carries no menu is passed over. Visibility is not looked at on this
    // level.
    for (const QAction* top : bar->actions()) {
        if (top->menu()) {
            out += top->menu()->title() + QLatin1Char('\n');
            dumpMenu(top->menu(), 1, out);
        }
    }
    return out;
}

// RGB32 has no alpha channel, so the picture covers whatever lies beneath it.
QImage opaquePicture(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(30, 140, 220));
    return image;
}

// The editor window as the program builds it, on a fresh canvas with no recent files.
class EditorMenusTest : public ::testing::Test {
protected:
    void SetUp() override {
        // These three stores outlive a test, so they are emptied before the window is built and
        // can pick up what an earlier test left.
        Preferences::shared().clear();
        clearRecoveredSession();
        ShortcutStore::shared().resetAllShortcuts();
        // The order matters: the window's file part takes references to both the window and the
        // file handling, so it comes last. The members are declared in the same order and so are
        // destroyed in reverse, dependants first.
        files = std::make_unique<DocumentFiles>(document, prompts);
        window = std::make_unique<EditorWindow>(document);
        windowFiles = std::make_unique<EditorWindowFiles>(*window, *files);
        // The program installs the capture commands beside the window.
        for (const ShortcutAction action :
             {ShortcutAction::captureArea, ShortcutAction::captureWindow, ShortcutAction::captureScreen}) {
            // The handlers do nothing, since the tests here look at the items and do not take a
            // capture.
            window->commands().setHandler(action, [] {});
        }
        for (const char* addToCanvas : {"capture.addArea", "capture.addWindow", "capture.addScreen"}) {
            window->editorActions().setHandler(QLatin1String(addToCanvas), [] {});
        }
    }
    // Runs even when an assertion ended the test early, so a rebound key does not leak into the
    // next test.
    void TearDown() override { ShortcutStore::shared().resetAllShortcuts(); }

    QString dump() {
        // Updates that were queued by the last document change have to run before the actions are
        // read, or the dump would show the state before it.
        QCoreApplication::processEvents();
        return dumpMenuBar(window->menuBar());
    }
    QAction* action(const QString& id) { return window->actionBinder().action(id); }

    CanvasDocument document;
    ScriptedDocumentPrompts prompts;
    std::unique_ptr<DocumentFiles> files;
    std::unique_ptr<EditorWindow> window;
    std::unique_ptr<EditorWindowFiles> windowFiles;
};

// Compares with tests/Editor/Widgets/Window/menus/<name>.txt; VISTROLA_UPDATE_GOLDEN=1 rewrites it.
void expectDump(const QString& actual, const QString& name) {
    // The assertions here leave this function and not the calling test, so a file that can't be
    // opened for one state still lets the later states be compared.
    const QString path =
        QStringLiteral(VISTROLA_TEST_SOURCE_DIR "/Editor/Widgets/Window/menus/") + name + ".txt";
    QFile file(path);
    // In rewriting mode the text is stored and nothing is compared. An unset or non-numeric
    // variable reads as 0 and so means a normal comparison.
    if (qEnvironmentVariableIntValue("VISTROLA_UPDATE_GOLDEN") == 1) {
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(actual.toUtf8());
        return;
    }
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    // Comparing standard strings lets a failure print the differing lines in readable form.
    EXPECT_EQ(actual.toStdString(), QString::fromUtf8(file.readAll()).toStdString()) << name.toStdString();
}

// The four states build on one another in one document, so the steps can't be reordered without
// changing the later dumps.
TEST_F(EditorMenusTest, TheMenusMatchTheirTablesInFourCanvasStates) {
    expectDump(dump(), QStringLiteral("empty"));

    const QUuid first = document.addImage(opaquePicture(400, 300));
    document.selectOnly(first);
    expectDump(dump(), QStringLiteral("one-picture-selected"));

    const QUuid second = document.addImage(opaquePicture(300, 200));
    document.setSelectedIDs({first, second});
    document.groupSelection();
    expectDump(dump(), QStringLiteral("two-grouped"));

    // The group is dissolved while both pictures are still selected, and the selection is emptied
    // last, so the final dump shows an arranged canvas with nothing selected.
    document.ungroupSelection();
    document.tidyUp(true, true);
    document.setSelectedIDs({});
    expectDump(dump(), QStringLiteral("arranged"));
}

TEST_F(EditorMenusTest, NoTwoCommandsOfTheWindowShareAKey) {
    QHash<QKeySequence, QString> holders;
    for (const QAction* action : window->actions()) {
        // Actions without a key would all meet on the empty sequence and be reported as clashes.
        if (action->shortcut().isEmpty()) {
            continue;
        }
        // A key nobody holds yet gives an empty string. Were two actions on Ctrl+D, the second
        // would find the first one's text here and the failure would name both.
        const QString previous = holders.value(action->shortcut());
        EXPECT_TRUE(previous.isEmpty()) << action->shortcut().toString().toStdString() << " held by "
                                        << previous.toStdString() << " and " << action->text().toStdString();
        holders.insert(action->shortcut(), action->text());
    }
}

TEST_F(EditorMenusTest, RebindingAndClearingAKeyChangesTheSameActionsAndTooltips) {
    // The numbers are Mac virtual key codes: 40 becomes the K key and 16 the Y key, as the
    // shortcut and tooltip expected further down show.
    const KeyShortcut ctrlShiftK(keyCodeForMacVirtualKey(40), Qt::ControlModifier | Qt::ShiftModifier);
    const KeyShortcut bareY(keyCodeForMacVirtualKey(16), Qt::NoModifier);
    auto* toolbar = window->findChild<EditorToolbar*>();
    ASSERT_TRUE(toolbar);
    // These pointers are taken before the rebinding and read after it. The test relies on the
    // binder changing the actions in place, because anything holding them, such as a menu, would
    // otherwise keep an outdated one.
    QAction* const duplicate = action(QStringLiteral("edit.duplicate"));
    QAction* const save = action(QStringLiteral("file.save"));
    QAction* const tidy = action(QStringLiteral("arrange.tidy"));
    QAction* const arrowTool = toolbar->toolActions().at(1);
    EXPECT_EQ(duplicate->shortcut(), QKeySequence(QStringLiteral("Ctrl+D")));
    EXPECT_EQ(arrowTool->toolTip(), QStringLiteral("Arrow \u2014 drag on the canvas (A)"));

    ShortcutStore& store = ShortcutStore::shared();
    store.setKey(ShortcutAction::duplicate, ctrlShiftK);
    // An empty optional takes the key away altogether, unlike a reset, which brings the default
    // back.
    store.setKey(ShortcutAction::saveDocument, std::nullopt);
    store.setKey(ShortcutAction::tidyUp, std::nullopt);
    store.setKey(ShortcutAction::toolArrow, bareY);
    QCoreApplication::processEvents();
    EXPECT_EQ(action(QStringLiteral("edit.duplicate")), duplicate) << "no action was made anew";
    EXPECT_EQ(duplicate->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+K")));
    EXPECT_TRUE(save->shortcut().isEmpty());
    EXPECT_TRUE(tidy->shortcut().isEmpty());
    EXPECT_EQ(arrowTool->toolTip(), QStringLiteral("Arrow \u2014 drag on the canvas (Y)"));

    // The tool's key is removed just before the reset, so the reset has to restore a default for a
    // missing key as well as for a changed one.
    store.setKey(ShortcutAction::toolArrow, std::nullopt);
    store.resetAllShortcuts();
    QCoreApplication::processEvents();
    EXPECT_EQ(save->shortcut(), QKeySequence(QStringLiteral("Ctrl+S")));
    EXPECT_EQ(arrowTool->toolTip(), QStringLiteral("Arrow \u2014 drag on the canvas (A)"));
}

TEST_F(EditorMenusTest, ClipboardCommandsActOnAFocusedTextFieldNotTheCanvas) {
    const QUuid id = document.addImage(opaquePicture(200, 100));
    document.selectOnly(id);
    auto* field = new QLineEdit(QStringLiteral("caption words"), window.get());
    window->show();
    window->activateWindow();
    // A widget has the keyboard focus only while its window is active, so the field can't be
    // tested before this.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get(), stateBoundMs));
    field->setFocus();
    ASSERT_EVENTUALLY(field->hasFocus());

    // Seven characters cover "caption". Copy leaves them selected, cut then leaves " words" with
    // its leading space, delete empties the field, and paste brings back the "caption" that cut
    // had stored.
    field->setSelection(0, 7);
    action(QStringLiteral("edit.copy"))->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("caption"));
    action(QStringLiteral("edit.cut"))->trigger();
    action(QStringLiteral("edit.selectAll"))->trigger();
    EXPECT_EQ(field->selectedText(), QStringLiteral(" words"));
    action(QStringLiteral("edit.delete"))->trigger();
    EXPECT_TRUE(field->text().isEmpty());
    action(QStringLiteral("edit.paste"))->trigger();
    EXPECT_EQ(field->text(), QStringLiteral("caption"));
    // The picture was selected all along, so a cut or delete that reached the canvas would have
    // removed it.
    EXPECT_EQ(document.elements().size(), 1) << "the canvas kept its picture";
    EXPECT_EQ(document.selectedIDs(), QSet<QUuid>{id});

    // Without the text field the same commands act on the canvas.
    window->setFocus();
    ASSERT_EVENTUALLY(!field->hasFocus());
    action(QStringLiteral("edit.delete"))->trigger();
    EXPECT_TRUE(document.elements().isEmpty());
}

TEST_F(EditorMenusTest, TheToolbarShowsToolsOnceTheCanvasHasContentAndFollowsTheTool) {
    auto* toolbar = window->findChild<EditorToolbar*>();
    ASSERT_TRUE(toolbar);
    const QStringList withoutContent{"editor.capture", "editor.import", "space"};
    EXPECT_EQ(toolbar->shownItemIDs(), withoutContent);
    // The actions' states are applied again after any change: the empty toolbar stays as it was.
    document.setTool(EditorTool::arrow);
    QCoreApplication::processEvents();
    EXPECT_EQ(toolbar->shownItemIDs(), withoutContent);
    document.addImage(opaquePicture(200, 100));
    EXPECT_EQ(toolbar->shownItemIDs(),
              QStringList({"editor.capture", "editor.import", "space", "editor.tools", "space",
                           "editor.share", "editor.inspector"}));
    document.setTool(EditorTool::magnifier);
    QCoreApplication::processEvents();
    // Both directions are checked: a tool set on the document checks its button, here at position
    // 10, and triggering the button at position 5 sets the document's tool.
    EXPECT_TRUE(toolbar->toolActions().at(10)->isChecked());
    toolbar->toolActions().at(5)->trigger();
    EXPECT_EQ(document.tool(), EditorTool::draw);
    QAction* inspector = toolbar->item(QStringLiteral("editor.inspector"));
    EXPECT_EQ(inspector->toolTip(), QStringLiteral("Show inspector"));
    inspector->trigger();
    QCoreApplication::processEvents();
    EXPECT_EQ(inspector->toolTip(), QStringLiteral("Hide inspector"));
    // The fallback is false, so true can come only from a value that the trigger stored.
    EXPECT_TRUE(Preferences::shared().boolValue(QStringLiteral("vistrola.showInspector"), false));
}

} // namespace
