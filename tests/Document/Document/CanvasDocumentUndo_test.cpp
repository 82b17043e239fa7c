/*
 * Checks the document's undo history: its length, its titles, what each step restores and how
 * several steps are folded into one. A step is recorded before a change and holds the state to
 * return to, so the tests always record first and edit afterwards. Undoing moves the current state
 * to the redo side, and recording a new step discards that side. The last two tests look at what
 * hangs on the history: a crop session that must end with its picture, and steps that share
 * unchanged elements.
 */
#include "Document/DocumentFixture.h"

namespace {

// Records a step, then changes the canvas padding to `value` so each state is recognisable.
void step(CanvasDocument& document, int value) {
    // The order matters: recorded after the change, the step would hold the new padding and
    // undoing it would restore nothing.
    document.recordUndo(QStringLiteral("Step %1").arg(value));
    CanvasSettings settings = document.settings();
    settings.padding = value;
    document.setSettings(settings);
}

TEST_F(DocumentTest, HistoryKeepsTheNewestEightySteps) {
    for (int i = 1; i <= 85; ++i) {
        step(*document, i);
    }
    EXPECT_EQ(document->undoStack().size(), 80);
    int undone = 0;
    while (document->canUndo()) {
        document->undo();
        ++undone;
    }
    EXPECT_EQ(undone, 80);
    // The oldest step left was recorded sixth, over the state the fifth step made.
    EXPECT_EQ(document->settings().padding, 5);
    // Steps 1 to 5 were dropped to keep 80 of the 85, so the last undo takes back step 6 and its
    // name is the one offered for redo.
    EXPECT_EQ(document->redoTitle(), QStringLiteral("Redo Step 6"));
}

TEST_F(DocumentTest, UndoAndRedoRestoreWholeStatesWithTheirNames) {
    const QUuid a = addRect();
    document->selectOnly(a);
    document->recordUndo(QStringLiteral("Add Image"));
    const QUuid b = addRect({300, 300});
    document->setSelectedIDs({a, b});
    document->setEditingTextID(b);
    EXPECT_EQ(document->undoMenuTitle(), QStringLiteral("Undo Add Image"));
    EXPECT_EQ(document->redoTitle(), QStringLiteral("Redo"));

    const QList<CanvasElement> after = document->elements();
    document->undo();
    EXPECT_EQ(document->elements().size(), 1);
    EXPECT_EQ(document->selectedIDs(), QSet<QUuid>{a});
    // A text edit does not survive the undo: the element being edited has gone with it.
    EXPECT_FALSE(document->editingTextID());
    EXPECT_EQ(document->redoTitle(), QStringLiteral("Redo Add Image"));

    document->redo();
    EXPECT_EQ(document->elements(), after);
    EXPECT_EQ(document->selectedIDs(), (QSet<QUuid>{a, b}));
    EXPECT_EQ(document->undoMenuTitle(), QStringLiteral("Undo Add Image"));

    document->undo();
    // A new step after an undo starts another line of history, so what was undone can no longer be
    // redone.
    step(*document, 7);
    EXPECT_FALSE(document->canRedo());
    EXPECT_EQ(document->redoTitle(), QStringLiteral("Redo"));
}

TEST_F(DocumentTest, RestoringDropsSelectedIdsThatNoLongerExistAndFitsOnSizeChange) {
    document->recordUndo(QStringLiteral("Add"));
    const QUuid a = addRect();
    document->selectOnly(a);
    // The counter rises when the view is asked to fit the canvas again. An undo that leaves the
    // canvas size alone must not raise it, or each undo would reset the user's view.
    int fits = document->fitRequest();
    document->undo();
    EXPECT_TRUE(document->selectedIDs().isEmpty());
    EXPECT_EQ(document->fitRequest(), fits);

    document->recordUndo(QStringLiteral("Resize Canvas"));
    CanvasSettings settings = document->settings();
    settings.size = QSizeF(640, 480);
    document->setSettings(settings);
    fits = document->fitRequest();
    document->undo();
    EXPECT_EQ(document->fitRequest(), fits + 1);
}

TEST_F(DocumentTest, CoalescingFoldsACompoundOperationIntoOneStep) {
    step(*document, 1);
    // Marks the point after step 1, so the three steps that follow are the ones folded together.
    const CanvasDocument::UndoMark mark = document->undoMark();
    step(*document, 2);
    step(*document, 3);
    step(*document, 4);
    document->coalesceUndo(mark, QStringLiteral("Capture on a New Canvas"));
    // Step 1 and the folded step remain. The folded step keeps the oldest of the three states,
    // padding 1, so a single undo passes over 4, 3 and 2.
    EXPECT_EQ(document->undoStack().size(), 2);
    EXPECT_EQ(document->undoMenuTitle(), QStringLiteral("Undo Capture on a New Canvas"));
    document->undo();
    EXPECT_EQ(document->settings().padding, 1);

    // A mark taken after the last step folds nothing and keeps the redo history.
    document->coalesceUndo(document->undoMark(), QStringLiteral("Nothing"));
    EXPECT_TRUE(document->canRedo());
}

TEST_F(DocumentTest, CoalescingStaysRightWhenTheCapDropsOldSteps) {
    for (int i = 1; i <= 80; ++i) {
        step(*document, i);
    }
    // The history is full here, so its length is 80 both now and after three more steps. A mark
    // that held just the length would find nothing to fold.
    const CanvasDocument::UndoMark mark = document->undoMark();
    step(*document, 81);
    step(*document, 82);
    step(*document, 83);
    document->coalesceUndo(mark, QStringLiteral("Change Rebalance Inset"));
    // Steps 81 to 83 push out 1 to 3, which leaves 4 to 83. Folding the last three into one gives
    // 77 + 1 = 78.
    EXPECT_EQ(document->undoStack().size(), 78);
    EXPECT_EQ(document->undoMenuTitle(), QStringLiteral("Undo Change Rebalance Inset"));
    document->undo();
    EXPECT_EQ(document->settings().padding, 80) << "one undo reverses the whole compound step";
    document->undo();
    EXPECT_EQ(document->settings().padding, 79);
}

TEST_F(DocumentTest, ClearHistoryKeepsTheCanvas) {
    step(*document, 9);
    document->undo();
    document->clearHistory();
    EXPECT_FALSE(document->canUndo());
    EXPECT_FALSE(document->canRedo());
    EXPECT_EQ(document->undoMenuTitle(), QStringLiteral("Undo"));
}

} // namespace

TEST_F(DocumentTest, ACropSessionEndsWhenItsPictureGoes) {
    // Three ways for a picture to leave the canvas, each run against the same setup; the session
    // has to end in all of them.
    const std::vector<std::pair<const char*, std::function<void(CanvasDocument&, const QUuid&)>>> removals{
        {"new canvas", [](CanvasDocument& d, const QUuid&) { d.newCanvas(); }},
        {"delete",
         [](CanvasDocument& d, const QUuid& id) {
             d.selectOnly(id);
             d.deleteSelection();
         }},
        {"undo of the add", [](CanvasDocument& d, const QUuid&) { d.undo(); }},
    };
    for (const auto& [name, remove] : removals) {
        SCOPED_TRACE(name);
        // Sets the fixture up again so that elements and history from the previous way do not
        // carry over.
        SetUp();
        const QUuid other = addRect();
        // Recorded before the picture is added, so undoing this step is what takes the picture
        // away in the third case.
        document->recordUndo(QStringLiteral("Add Image"));
        const QUuid picture = add(CanvasElementKind::ofImage(QImage()));
        document->setCropSession(CropSession{picture, QRectF(0, 0, 1, 1)});
        document->selectOnly(other);
        // The rectangle lies below the picture, so this records a step of its own. The undo that
        // follows takes back just this step and must leave the crop session open, since the
        // picture remains.
        document->bringSelectionToFront();
        document->undo();
        EXPECT_TRUE(document->cropSession()) << "the picture is still there";
        remove(*document, picture);
        EXPECT_FALSE(document->containsElement(picture));
        EXPECT_FALSE(document->cropSession());
    }
}

TEST_F(DocumentTest, StepsShareTheElementsThatDidNotChangeAndKeepTheirOwnState) {
    const QUuid a = addRect({100, 100});
    const QUuid b = addRect({300, 300});
    const QList<CanvasElement> original = document->elements();
    document->recordUndo(QStringLiteral("Move"));
    document->updateElement(a, [](CanvasElement& e) { e.position = QPointF(150, 100); });
    const QList<CanvasElement> moved = document->elements();
    document->recordUndo(QStringLiteral("Color"));
    document->updateElement(b, [](CanvasElement& e) { e.color = QColor(Qt::green); });
    // An edit made after the latest step leaves the step alone.
    document->updateElement(a, [](CanvasElement& e) { e.rotation = 1; });

    // Each step holds the state before its change: the first has both rectangles in their original
    // places, the second has a moved and b not yet coloured. Index 0 is a and index 1 is b.
    const StepElements& first = document->undoStack()[0].elements;
    const StepElements& second = document->undoStack()[1].elements;
    EXPECT_TRUE(second.sharesCopy(1, first, 1)) << "b did not change between the steps";
    EXPECT_FALSE(second.sharesCopy(0, first, 0)) << "a moved between them";

    // Includes the turn made after the last recorded step. The final redo must bring that back
    // too, so undoing has to save the state as it is at that moment, not as it was when the step
    // was recorded.
    const QList<CanvasElement> last = document->elements();
    document->undo();
    EXPECT_EQ(document->elements(), moved);
    document->undo();
    EXPECT_EQ(document->elements(), original);
    document->redo();
    EXPECT_EQ(document->elements(), moved);
    document->redo();
    EXPECT_EQ(document->elements(), last);
}
