/*
 * Checks a layers panel against a live document: the tests change the document or click real
 * widgets, then compare the rows, the selection, the tool and the undo names. Each test starts
 * from three notes added in the order A, B, C and a list already shown, so the panel is being
 * updated live unless a test hides it. Data goes both ways: clicks on a row end up in the
 * document, and changes to the document come back as row state. Rows are looked up by element id
 * at each use, not kept across steps.
 */
#include "Inspector/InspectorFixture.h"
#include "Inspector/Widgets/LayersInspector.h"

#include <QAccessible>
#include <QLabel>
#include <QTest>
#include <QToolButton>

namespace {

// Holds the three notes' ids and the list under test. The list takes the document by reference, so
// it must be built after the base set-up has run.
class LayersInspectorTest : public InspectorTest {
protected:
    void SetUp() override {
        InspectorTest::SetUp();
        a = addNote(QStringLiteral("A"));
        b = addNote(QStringLiteral("B"));
        c = addNote(QStringLiteral("C"));
        list = std::make_unique<LayersInspector>(*document);
        list->resize(312, 400);
        list->show();
    }
    void TearDown() override {
        // The list was built on the document, so it goes before the base fixture is torn down.
        list.reset();
        InspectorTest::TearDown();
    }
    // Searches the current rows one by one and gives nullptr when no row has the id. The tests use
    // the result unchecked, so pass only ids that have a row at that moment; a note added while
    // the list is hidden has none yet.
    LayerRow* row(const QUuid& id) const {
        for (LayerRow* r : list->rows()) {
            if (r->state().id == id) {
                return r;
            }
        }
        return nullptr;
    }

    QUuid a, b, c;
    std::unique_ptr<LayersInspector> list;
};

TEST_F(LayersInspectorTest, RowsReadFrontToBackUnderTheCount) {
    EXPECT_EQ(list->countLabel()->text(), QStringLiteral("3"));
    ASSERT_EQ(list->rows().size(), 3);
    // The note added last comes first: A, B, C were added, so index 0 is C and index 2 is A.
    EXPECT_EQ(list->rows()[0]->state().title, QStringLiteral("C"));
    EXPECT_EQ(list->rows()[2]->state().title, QStringLiteral("A"));
}

TEST_F(LayersInspectorTest, ClicksWithAndWithoutModifiersSelect) {
    // Starting from the arrow tool makes the switch to the select tool observable after the first
    // click.
    document->setTool(EditorTool::arrow);
    QTest::mouseClick(row(a), Qt::LeftButton, Qt::NoModifier, QPoint(40, 15));
    EXPECT_EQ(document->selectedIDs(), QSet<QUuid>{a});
    EXPECT_EQ(document->tool(), EditorTool::select);
    QTest::mouseClick(row(b), Qt::LeftButton, Qt::ShiftModifier, QPoint(40, 15));
    // Control toggles one row: here c joins {a, b}, and the same click on b below takes it out
    // again, leaving {a, c}. Shift only adds in this sequence.
    QTest::mouseClick(row(c), Qt::LeftButton, Qt::ControlModifier, QPoint(40, 15));
    EXPECT_EQ(document->selectedIDs(), (QSet<QUuid>{a, b, c}));
    QTest::mouseClick(row(b), Qt::LeftButton, Qt::ControlModifier, QPoint(40, 15));
    EXPECT_EQ(document->selectedIDs(), (QSet<QUuid>{a, c}));
    EXPECT_TRUE(row(a)->state().isSelected);
    EXPECT_FALSE(row(b)->state().isSelected);
}

TEST_F(LayersInspectorTest, AssistiveToolsReadTheSelectedRowAndPressARowToSelectItAlone) {
    document->setTool(EditorTool::arrow);
    document->setSelectedIDs({a, c});
    // Asks for the interface at each call, so every expectation reads the row as it is after the
    // latest change.
    const auto spoken = [&](const QUuid& id) { return QAccessible::queryAccessibleInterface(row(id)); };
    ASSERT_TRUE(spoken(a));
    EXPECT_EQ(spoken(a)->text(QAccessible::Name), QStringLiteral("Layer: A"));
    EXPECT_EQ(spoken(a)->text(QAccessible::Value), QStringLiteral("Selected"));
    EXPECT_TRUE(spoken(a)->state().selected);
    EXPECT_EQ(spoken(b)->text(QAccessible::Value), QString());
    EXPECT_FALSE(spoken(b)->state().selected);
    // The description leads with the value, which Qt's AT-SPI bridge does not pass on in words.
    EXPECT_EQ(spoken(a)->text(QAccessible::Description),
              QStringLiteral("Selected. Click to select, double-click to edit."));
    EXPECT_EQ(spoken(b)->text(QAccessible::Description),
              QStringLiteral("Click to select, double-click to edit."));
    // The row holds its two buttons.
    EXPECT_EQ(spoken(b)->childCount(), 2);

    // The selection is still {a, c} here, so ending with {b} proves that a press replaces the
    // selection and does not add to it.
    QAccessibleActionInterface* act = spoken(b)->actionInterface();
    ASSERT_TRUE(act);
    ASSERT_EQ(act->actionNames().value(0), QAccessibleActionInterface::pressAction());
    act->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(document->selectedIDs(), QSet<QUuid>{b});
    EXPECT_EQ(document->tool(), EditorTool::select);
    EXPECT_EQ(spoken(b)->text(QAccessible::Value), QStringLiteral("Selected"));
    EXPECT_EQ(spoken(a)->text(QAccessible::Value), QString());
    // A note is only selected, not opened for typing, as the double click would.
    EXPECT_FALSE(document->editingTextID().has_value());
}

TEST_F(LayersInspectorTest, ADoubleClickOnANoteStartsTypingIntoIt) {
    // The point lies on the row's own area, away from its buttons, so the double click reaches the
    // row.
    QTest::mouseDClick(row(b), Qt::LeftButton, Qt::NoModifier, QPoint(40, 15));
    EXPECT_EQ(document->selectedIDs(), QSet<QUuid>{b});
    EXPECT_EQ(document->editingTextID(), b);
}

TEST_F(LayersInspectorTest, TheRowButtonsHideAndLockWithTheirUndoNames) {
    // Hides, locks, unlocks and shows again, so four clicks must leave four separate undo steps,
    // listed oldest first. The tool tip names what the next click will do, and the accessible name
    // adds the note's title.
    row(a)->visibilityButton()->click();
    EXPECT_TRUE(get(a).isHidden);
    EXPECT_EQ(row(a)->visibilityButton()->toolTip(), QStringLiteral("Show"));
    EXPECT_EQ(row(a)->visibilityButton()->accessibleName(), QStringLiteral("Show A"));
    row(a)->lockButton()->click();
    EXPECT_EQ(row(a)->lockButton()->toolTip(), QStringLiteral("Unlock"));
    row(a)->lockButton()->click();
    row(a)->visibilityButton()->click();
    EXPECT_EQ(undoNames(), (QStringList{"Hide", "Lock", "Unlock", "Show"}));
    // A click on a row's button must not fall through to the row and select it.
    EXPECT_TRUE(document->selectedIDs().isEmpty());
}

TEST_F(LayersInspectorTest, MovingAnElementRedrawsNoRow) {
    // A baseline is taken because only the difference matters: moving a adds nothing, since no row
    // shows a position, and selecting it adds exactly one.
    const int before = row(a)->redraws();
    document->moveElement(a, get(a).position, QPointF(25, 25));
    EXPECT_EQ(row(a)->redraws(), before);
    document->setSelectedIDs({a});
    EXPECT_EQ(row(a)->redraws(), before + 1);
    // Row b did not change, so a's selection must not cost it a redraw.
    EXPECT_EQ(row(b)->redraws(), 0);
}

TEST_F(LayersInspectorTest, AHiddenListBuildsItsRowsWhenItShows) {
    list->hide();
    const QUuid d = addNote(QStringLiteral("D"));
    document->setSelectedIDs({a});
    // The document now has four elements, but the hidden list still holds its three old rows; work
    // is put off until it shows.
    EXPECT_EQ(list->rows().size(), 3);
    list->show();
    ASSERT_EQ(list->rows().size(), 4);
    EXPECT_EQ(list->rows()[0]->state().id, d);
    EXPECT_EQ(list->countLabel()->text(), QStringLiteral("4"));
    // The selection made while hidden must be picked up too, not just the new row.
    EXPECT_TRUE(row(a)->state().isSelected);
}

TEST_F(LayersInspectorTest, AnEmptyCanvasShowsTheHelpText) {
    document->setElements({});
    EXPECT_EQ(list->countLabel()->text(), QStringLiteral("0"));
    EXPECT_TRUE(list->rows().isEmpty());
    // isVisibleTo asks about visibility relative to the list, so the result does not depend on the
    // state of the window above it.
    EXPECT_TRUE(list->emptyText()->isVisibleTo(list.get()));
    EXPECT_TRUE(list->emptyText()->text().startsWith(QStringLiteral("Screenshots and annotations")));
}

} // namespace
