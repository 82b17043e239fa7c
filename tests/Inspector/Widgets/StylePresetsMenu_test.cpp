/*
 * Tests the preset button, its menu and its naming pop-up in-process, by triggering actions and
 * sending key events to the widgets. Saving runs from the first menu item to the pop-up, then to
 * the store, whose changes rebuild the menu; applying runs from a menu item to the document as one
 * undo step. Menu items are reached by position, and headings count too, so the expected layout
 * underlies the indices used throughout. The pop-up opens with a delay after its item is
 * triggered, so tests wait for it before typing.
 */
#include "Document/DocumentFixture.h"
#include "Inspector/StylePresetStore.h"
#include "Inspector/Widgets/PresetNamingPopover.h"
#include "Inspector/Widgets/StylePresetsMenu.h"
#include "support/TestApplication.h"
#include "support/WaitingAssertions.h"

#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The menu as a person reads it: each item's text, section headings marked with "#".
QStringList menuLines(const QMenu& menu) {
    // Headings are recognised by being disabled, so any other disabled item would be marked with
    // "#" as well.
    QStringList lines;
    for (const QAction* action : menu.actions()) {
        lines.append(action->isEnabled() ? action->text() : QStringLiteral("# ") + action->text());
    }
    return lines;
}

// The index counts headings as well as items and must be in range, because QList::at does not
// allow for a missing entry.
QAction* itemAt(const QMenu& menu, int index) {
    return menu.actions().at(index);
}

// Each test gets its own temporary folder, so presets saved by one are not seen by the next.
class StylePresetsMenuTest : public DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        preferences = std::make_unique<Preferences>(folder.filePath(QStringLiteral("menu.conf")));
        store = std::make_unique<StylePresetStore>(*preferences);
        menu = std::make_unique<StylePresetsMenu>(*document, *store);
    }
    void TearDown() override {
        // The menu holds on to the document and the store, so it goes first.
        menu.reset();
        DocumentTest::TearDown();
    }
    // Walks the full save path: choose the first item, wait for the pop-up, type the name, press
    // save. If the wait fails, only this helper returns and the test goes on.
    void saveThroughThePopover(const QString& name) {
        itemAt(menu->presetMenu(), 0)->trigger();
        ASSERT_EVENTUALLY(menu->isNaming());
        QTest::keyClicks(&menu->namingPopover().nameField(), name);
        menu->namingPopover().saveButton().click();
    }

    QTemporaryDir folder{testScratchFolder() + QStringLiteral("/menu-XXXXXX")};
    std::unique_ptr<Preferences> preferences;
    std::unique_ptr<StylePresetStore> store;
    std::unique_ptr<StylePresetsMenu> menu;
};

TEST_F(StylePresetsMenuTest, TheButtonIsNamedForAssistiveToolsAndOpensItsMenuAtOnce) {
    EXPECT_EQ(menu->objectName(), QStringLiteral("stylebar.presets"));
    EXPECT_EQ(menu->toolTip(), QStringLiteral("Style presets"));
    EXPECT_EQ(menu->accessibleName(), QStringLiteral("Style presets"));
    EXPECT_EQ(menu->size(), QSize(23, 22));
    menu->show();
    menu->click();
    // A single click must be enough to bring up the menu; it is hidden again so that no open
    // pop-up outlasts the test.
    ASSERT_EVENTUALLY(menu->presetMenu().isVisible());
    menu->presetMenu().hide();
}

TEST_F(StylePresetsMenuTest, TheMenuListsEachPresetToApplyAndToDeleteAndFollowsTheStore) {
    EXPECT_EQ(menuLines(menu->presetMenu()), QStringList{QStringLiteral("Save Current Style\u2026")});
    store->save(QStringLiteral("Red arrow"), StyleSnapshot::fromDocument(*document));
    store->save(QStringLiteral("Note"), StyleSnapshot::fromDocument(*document));
    // Saving under a name already in use replaces that preset, so three saves leave two presets.
    store->save(QStringLiteral("Red arrow"), StyleSnapshot::fromDocument(*document));
    // Positions here are 0 for saving, 1 for the Apply heading, 2 and 3 for the presets, 4 for the
    // Delete heading, then 5 and 6. Index 5 is therefore Note under Delete.
    EXPECT_EQ(menuLines(menu->presetMenu()), (QStringList{"Save Current Style\u2026", "# Apply", "Note",
                                                          "Red arrow", "# Delete", "Note", "Red arrow"}));
    // Deleting is at once, from both sections, with no undo step.
    itemAt(menu->presetMenu(), 5)->trigger();
    ASSERT_EVENTUALLY_EQ(store->presets().size(), 1);
    EXPECT_EQ(menuLines(menu->presetMenu()),
              (QStringList{"Save Current Style\u2026", "# Apply", "Red arrow", "# Delete", "Red arrow"}));
    // Presets belong to the store, not the document, so neither saving nor deleting one may leave
    // anything to undo.
    EXPECT_FALSE(document->canUndo());
}

TEST_F(StylePresetsMenuTest, ApplyingFromTheMenuIsOneUndoStep) {
    document->setLineWidth(17);
    store->save(QStringLiteral("Thick"), StyleSnapshot::fromDocument(*document));
    document->setLineWidth(2);
    const QUuid box = addRect();
    document->selectOnly(box);
    // With one preset, index 2 is its entry under Apply, right after the heading.
    itemAt(menu->presetMenu(), 2)->trigger();
    EXPECT_EQ(document->lineWidth(), 17);
    // Applying changes both the style for new elements and the selected box, yet the two share one
    // undo step.
    EXPECT_EQ(get(box).lineWidth, 17);
    EXPECT_EQ(document->undoMenuTitle(), QStringLiteral("Undo Apply Preset"));
}

TEST_F(StylePresetsMenuTest, SaveTakesTheStyleWhenItRunsNotWhenTheItemWasChosen) {
    itemAt(menu->presetMenu(), 0)->trigger();
    ASSERT_EVENTUALLY(menu->isNaming());
    // The note is made and selected while the pop-up is already open. Its font size of 66 can only
    // reach the preset if the style is read at the moment of saving.
    const QUuid note = add(CanvasElementKind::ofText(QStringLiteral("Hi")), {100, 100}, {80, 40},
                           [](CanvasElement& e) { e.fontSize = 66; });
    document->selectOnly(note);
    // The spaces around the name must be trimmed before it is stored.
    QTest::keyClicks(&menu->namingPopover().nameField(), QStringLiteral("  Big note "));
    QTest::keyClick(&menu->namingPopover().nameField(), Qt::Key_Return);
    EXPECT_FALSE(menu->isNaming());
    ASSERT_EQ(store->presets().size(), 1);
    EXPECT_EQ(store->presets().first().name, QStringLiteral("Big note"));
    EXPECT_EQ(store->presets().first().snapshot.fontSize, 66);
}

TEST_F(StylePresetsMenuTest, ABlankNameCannotBeSavedAndReturnJustCloses) {
    // Both widgets exist before the pop-up is first opened, so the references can be taken early.
    QLineEdit& field = menu->namingPopover().nameField();
    QPushButton& save = menu->namingPopover().saveButton();
    itemAt(menu->presetMenu(), 0)->trigger();
    ASSERT_EVENTUALLY(menu->isNaming());
    EXPECT_FALSE(save.isEnabled());
    QTest::keyClicks(&field, QStringLiteral("   "));
    EXPECT_FALSE(save.isEnabled());
    QTest::keyClicks(&field, QStringLiteral("x"));
    EXPECT_TRUE(save.isEnabled());
    // Removing the x leaves only three spaces, which counts as blank again, so Return closes the
    // pop-up without saving.
    QTest::keyClick(&field, Qt::Key_Backspace);
    QTest::keyClick(&field, Qt::Key_Return);
    EXPECT_FALSE(menu->isNaming());
    EXPECT_TRUE(store->presets().isEmpty());
    // Not even an empty list may be written to the preferences.
    EXPECT_FALSE(preferences->contains(StylePresetStore::preferenceKey));
}

TEST_F(StylePresetsMenuTest, CancelKeepsTheTextWhichTheNextSaveCurrentStyleClears) {
    // A first save leaves a name behind in the field, which the next opening has to clear.
    saveThroughThePopover(QStringLiteral("First"));
    itemAt(menu->presetMenu(), 0)->trigger();
    ASSERT_EVENTUALLY(menu->isNaming());
    EXPECT_TRUE(menu->namingPopover().nameField().text().isEmpty());
    QTest::keyClicks(&menu->namingPopover().nameField(), QStringLiteral("Draft"));
    menu->namingPopover().cancelButton().click();
    EXPECT_FALSE(menu->isNaming());
    // Cancelling hides the pop-up but leaves the draft in its field; clearing happens on opening,
    // as the last check shows.
    EXPECT_EQ(menu->namingPopover().nameField().text(), QStringLiteral("Draft"));
    EXPECT_EQ(store->presets().size(), 1);
    itemAt(menu->presetMenu(), 0)->trigger();
    ASSERT_EVENTUALLY(menu->isNaming());
    EXPECT_TRUE(menu->namingPopover().nameField().text().isEmpty());
}

} // namespace
