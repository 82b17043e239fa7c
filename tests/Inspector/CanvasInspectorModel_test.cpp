/*
 * Drives the inspector's slider edits against a real document and checks what reaches the undo
 * history and the canvas fit counter. An edit is opened, fed values and closed, and only the close
 * is expected to leave an undo step, or none if the value ended where it began. The gap row and
 * content checks take new inputs from the document after each change, so they see its state at
 * that moment.
 */
#include "Inspector/CanvasInspectorModel.h"
#include "Inspector/InspectorFixture.h"
#include "Inspector/SliderRowEdit.h"

namespace {

class CanvasInspectorModelTest : public InspectorTest {
protected:
    // The row reads and writes padding through callbacks into the fixture's document, and the last
    // callback opens the fit drag when editing starts and closes it when editing ends. The lambdas
    // capture this, so the row must not outlive the fixture.
    std::unique_ptr<SliderRowEdit> paddingRow() {
        return std::make_unique<SliderRowEdit>(
            *document, paddingRowSpec, [this] { return document->settings().padding; },
            [this](double value) { document->setPadding(value); },
            [this](bool editing) {
                if (editing) {
                    beginCanvasFitDrag(*document);
                } else {
                    endCanvasFitDrag(*document);
                }
            });
    }
    // The history is cleared last, so a later undo takes back what the test did and not this
    // setup.
    void arrangeTwoPictures() {
        addPicture({200, 300});
        addPicture({700, 300});
        document->arrange(ImageLayout::row, false, false);
        document->clearHistory();
    }
};

TEST_F(CanvasInspectorModelTest, APaddingDragIsOneStepAndOneFitRequest) {
    addPicture();
    const double before = document->settings().padding;
    const int fits = document->fitRequest();
    const std::unique_ptr<SliderRowEdit> row = paddingRow();
    row->begin();
    EXPECT_TRUE(document->isAdjustingCanvasFit());
    // Three values in one drag: a step for each would leave three names in the history instead of
    // one.
    for (const double value : {before + 10, before + 25, before + 40}) {
        row->setValue(value);
    }
    EXPECT_EQ(document->fitRequest(), fits) << "no fit while the slider moves";
    EXPECT_EQ(document->settings().padding, before + 40);
    row->end();
    EXPECT_FALSE(document->isAdjustingCanvasFit());
    EXPECT_EQ(document->fitRequest(), fits + 1);
    EXPECT_EQ(undoNames(), QStringList{QStringLiteral("Change Padding")});
    // One undo must go back to the value before the drag, not to before + 25.
    document->undo();
    EXPECT_EQ(document->settings().padding, before);
}

TEST_F(CanvasInspectorModelTest, ADragThatEndsWhereItStartedLeavesNoStep) {
    addPicture();
    const double before = document->settings().padding;
    const std::unique_ptr<SliderRowEdit> row = paddingRow();
    row->begin();
    row->setValue(before);
    row->end();
    EXPECT_TRUE(undoNames().isEmpty());
    // An assistive step is a drag of its own: one step, then the fit.
    const int fits = document->fitRequest();
    // No begin or end is called here, so the row has to open and close the drag itself. The fit
    // count was read after the first drag, which keeps that drag's request out of the sum.
    row->adjust(+1);
    EXPECT_EQ(document->settings().padding, before + 10);
    EXPECT_EQ(undoNames(), QStringList{QStringLiteral("Change Padding")});
    EXPECT_EQ(document->fitRequest(), fits + 1);
}

TEST_F(CanvasInspectorModelTest, TheGapRowShowsOnlyForAnIntactArrangementOfTwoOrMorePictures) {
    addPicture();
    EXPECT_FALSE(CanvasInspectorInputs::of(*document).showsGapRow());
    // Without emptying the document the lone picture would stay and the image count would be 3.
    document->setElements({});
    arrangeTwoPictures();
    CanvasInspectorInputs inputs = CanvasInspectorInputs::of(*document);
    EXPECT_EQ(inputs.imageCount, 2);
    EXPECT_TRUE(inputs.showsGapRow());

    // Moving one picture by hand breaks the arrangement.
    const QUuid first = document->elements().first().id;
    document->moveElement(first, get(first).position, QPointF(30, 0));
    EXPECT_FALSE(CanvasInspectorInputs::of(*document).showsGapRow());

    // A padding change trims the canvas to a fitted arrangement, which never counts as intact.
    document->undo();
    document->setElements({});
    arrangeTwoPictures();
    document->setPadding(document->settings().padding + 20);
    EXPECT_FALSE(CanvasInspectorInputs::of(*document).showsGapRow());
}

TEST_F(CanvasInspectorModelTest, InputsFollowHiddenContent) {
    const QUuid a = addRect();
    EXPECT_TRUE(CanvasInspectorInputs::of(*document).hasContent);
    // The rectangle stays in the document while hidden, yet no longer counts as content.
    document->toggleElementHidden(a);
    EXPECT_FALSE(CanvasInspectorInputs::of(*document).hasContent);
}

TEST_F(CanvasInspectorModelTest, AnInsetDragFoldsIntoOneStepAndNoneWhenNothingMoved) {
    addPicture({500, 300});
    RebalanceInset inset(*document, Preferences::shared());
    EXPECT_EQ(inset.valueText(), QStringLiteral("10%"));
    EXPECT_EQ(inset.accessibleValue(), QStringLiteral("10 percent"));
    const QList<CanvasElement> before = document->elements();
    inset.beginDrag();
    // Margins are fractions, so 0.25 stands for 25 percent.
    for (const double margin : {0.12, 0.18, 0.25}) {
        inset.setValue(margin);
    }
    inset.endDrag();
    EXPECT_EQ(undoNames(), QStringList{QStringLiteral("Change Rebalance Inset")});
    document->undo();
    EXPECT_EQ(document->elements(), before);

    document->clearHistory();
    inset.setValue(0.125);
    // 0.125 is 12.5 percent, and the text rounds the half up to 13.
    EXPECT_EQ(inset.valueText(), QStringLiteral("13%"));
    // Drops the step of the plain setValue above, so the history shows only what the next drag
    // adds.
    document->clearHistory();
    inset.beginDrag();
    inset.setValue(0.125);
    inset.endDrag();
    EXPECT_TRUE(undoNames().isEmpty());
}

} // namespace
