/*
 * Checks the layer list of the inspector: the rows derived from the document's elements and the
 * actions that a click, a double click, the hide and lock buttons and the menu run on one row.
 * Rows are computed afresh from the document on each call, so the tests act first and then ask for
 * the rows again. Elements are stored back to front while rows run front to back, which decides
 * whether first or last is the one to look at.
 */
#include "Inspector/InspectorFixture.h"
#include "Inspector/LayersModel.h"

namespace {

class LayersModelTest : public InspectorTest {
protected:
    QStringList titles() const {
        QStringList list;
        for (const LayerRowState& row : layerRows(*document)) {
            list.append(row.title);
        }
        return list;
    }
};

TEST_F(LayersModelTest, RowsListTheFrontMostElementFirst) {
    addNote(QStringLiteral("A"));
    addNote(QStringLiteral("B"));
    addNote(QStringLiteral("C"));
    EXPECT_EQ(titles(), (QStringList{"C", "B", "A"}));
}

TEST_F(LayersModelTest, ClicksSelectPickTheSelectToolAndExtendWithAModifier) {
    const QUuid a = addRect();
    const QUuid b = addRect();
    // Another tool is put in hand first, so that the return to the select tool can be seen.
    document->setTool(EditorTool::arrow);
    clickLayer(*document, a, false);
    EXPECT_EQ(document->selectedIDs(), QSet<QUuid>{a});
    EXPECT_EQ(document->tool(), EditorTool::select);
    clickLayer(*document, b, true);
    EXPECT_EQ(document->selectedIDs(), (QSet<QUuid>{a, b}));
    // An extending click on a layer already selected takes it out again: from a and b, only b
    // stays.
    clickLayer(*document, a, true);
    EXPECT_EQ(document->selectedIDs(), QSet<QUuid>{b});
    clickLayer(*document, a, false);
    EXPECT_EQ(document->selectedIDs(), QSet<QUuid>{a});
    // Selecting and changing tools are not edits, so undo must have nothing to take back.
    EXPECT_TRUE(document->undoStack().isEmpty());
}

TEST_F(LayersModelTest, ADoubleClickStartsTypingIntoANoteOnly) {
    const QUuid note = addNote();
    const QUuid picture = addPicture();
    document->setTool(EditorTool::text);
    // The picture comes first, while no text is being edited, so a wrong start of typing would
    // show as a set editingTextID.
    doubleClickLayer(*document, picture);
    EXPECT_EQ(document->selectedIDs(), QSet<QUuid>{picture});
    EXPECT_EQ(document->tool(), EditorTool::select);
    EXPECT_EQ(document->editingTextID(), std::nullopt);
    doubleClickLayer(*document, note);
    EXPECT_EQ(document->selectedIDs(), QSet<QUuid>{note});
    EXPECT_EQ(document->editingTextID(), note);
}

TEST_F(LayersModelTest, HideAndLockRecordTheirNamesAndLeaveTheSelection) {
    const QUuid a = addRect();
    const QUuid b = addRect();
    selectOnly({b});
    toggleLayerHidden(*document, a);
    // The element a was added first and lies at the back, so its row is the last one.
    LayerRowState row = layerRows(*document).last();
    EXPECT_TRUE(row.isHidden);
    EXPECT_EQ(row.visibilitySymbol(), QStringLiteral("eye.slash"));
    EXPECT_EQ(row.visibilityTitle(), QStringLiteral("Show"));
    // Showing a again before locking it gives four separate steps, each named after what that
    // toggle did.
    toggleLayerHidden(*document, a);
    toggleLayerLocked(*document, a);
    row = layerRows(*document).last();
    EXPECT_EQ(row.lockSymbol(), QStringLiteral("lock.fill"));
    toggleLayerLocked(*document, a);
    EXPECT_EQ(undoNames(), (QStringList{"Hide", "Show", "Lock", "Unlock"}));
    EXPECT_EQ(document->selectedIDs(), QSet<QUuid>{b});
    // A row whose element has gone records nothing.
    toggleLayerHidden(*document, QUuid::createUuid());
    EXPECT_EQ(undoNames().size(), 4);
}

TEST_F(LayersModelTest, RowsChangeOnlyWithWhatTheyShow) {
    const QUuid a = addRect();
    const QList<LayerRowState> before = layerRows(*document);
    // Rows hold no position, so a move leaves them equal. A selection does show in a row, and must
    // make them differ.
    document->moveElement(a, get(a).position, QPointF(40, 10));
    EXPECT_EQ(layerRows(*document), before);
    selectOnly({a});
    EXPECT_NE(layerRows(*document), before);
}

TEST_F(LayersModelTest, MenuEntriesActOnTheRowsElement) {
    const QUuid a = addRect({100, 100});
    const QUuid b = addRect({300, 300});
    // Selecting b while the entries run on a shows that a menu acts on its own row, not on the
    // selection.
    selectOnly({b});
    runLayerMenuEntry(*document, a, LayerMenuEntry::duplicate);
    ASSERT_EQ(document->elements().size(), 3);
    const CanvasElement copy = document->elements().last();
    // The copy lies 24 to the right of and below its source: 100 + 24 = 124 both ways. It also
    // goes in front and becomes the selection.
    EXPECT_EQ(copy.position, QPointF(124, 124));
    EXPECT_EQ(document->selectedIDs(), QSet<QUuid>{copy.id});
    runLayerMenuEntry(*document, a, LayerMenuEntry::bringToFront);
    EXPECT_EQ(document->elements().last().id, a);
    runLayerMenuEntry(*document, a, LayerMenuEntry::remove);
    EXPECT_FALSE(document->containsElement(a));
    EXPECT_EQ(undoNames(), (QStringList{"Duplicate", "Bring to Front", "Delete"}));
}

} // namespace
