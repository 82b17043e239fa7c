/*
 * Drives the selection panel through its real child widgets and checks that edits reach the
 * document as single, named undo steps. Each test adds elements, selects some, fetches the editor
 * that the panel built for that selection, and works it with clicks, keys or slider moves. Focus
 * and the slider's pressed state mark where an edit begins and ends, so several value changes
 * between those marks count as one step. The panel must be in an active window for the focus part
 * to work.
 */
#include "Inspector/InspectorFixture.h"
#include "Inspector/Widgets/SelectionInspector.h"
#include "Inspector/Widgets/SliderRow.h"
#include "support/WaitingAssertions.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTest>

namespace {

class SelectionInspectorWidgetTest : public InspectorTest {
protected:
    void SetUp() override {
        InspectorTest::SetUp();
        inspector = std::make_unique<SelectionInspector>(*document);
        inspector->resize(282, 400);
        inspector->show();
        inspector->activateWindow();
        // Keyboard focus only takes effect in an active window, and the text and stepper tests
        // rely on gaining and losing it. A failed wait here ends the set-up and keeps the test
        // body from running.
        ASSERT_TRUE(QTest::qWaitForWindowActive(inspector.get(), stateBoundMs));
    }
    void TearDown() override {
        inspector.reset();
        InspectorTest::TearDown();
    }
    std::unique_ptr<SelectionInspector> inspector;
};

TEST_F(SelectionInspectorWidgetTest, RowsFollowTheSelectedKind) {
    const QUuid picture = addPicture();
    const QUuid note = addNote();
    const QUuid counter = add(CanvasElementKind::ofCounter(3));
    const QUuid line = add(CanvasElementKind::ofLine({0, 0}, {1, 1}));
    // Pairs each element with the exact row titles expected, in order. A line has no rows of its
    // own, so its list is empty.
    const std::pair<QUuid, QStringList> table[] = {
        {picture, {"Rotation", "Corner radius", "Shadow"}},
        {note, {"Content", "Rotation"}},
        {counter, {"Number"}},
        {line, {}},
    };
    for (const auto& [id, titles] : table) {
        selectOnly({id});
        EXPECT_EQ(inspector->rowTitles(), titles);
    }
    // With two elements selected the panel swaps the rows for one kind for rows that act on the
    // group, even though the kinds differ.
    selectOnly({picture, note});
    EXPECT_EQ(inspector->rowTitles(), (QStringList{"2 layers selected", "Align to each other", "Delete"}));
    // findChildren searches the whole widget tree, so buttons left over from an earlier selection
    // would raise this count.
    EXPECT_EQ(inspector->findChildren<QPushButton*>().size(), 7);
}

TEST_F(SelectionInspectorWidgetTest, AnAlignmentButtonIsOneAlignStep) {
    const QUuid a = addRect({100, 100});
    const QUuid b = addRect({300, 200});
    selectOnly({a, b});
    // The button is found by object name, so renaming it in the panel breaks this lookup.
    auto* left = inspector->findChild<QPushButton*>(QStringLiteral("inspector.align.left"));
    ASSERT_NE(left, nullptr);
    EXPECT_EQ(left->toolTip(), QStringLiteral("Align left"));
    left->click();
    EXPECT_EQ(undoNames(), QStringList{QStringLiteral("Align")});
    // The left edges start apart because the two rectangles are placed at different x positions,
    // so equality shows that the click moved something.
    EXPECT_EQ(get(a).bounds().left(), get(b).bounds().left());
}

TEST_F(SelectionInspectorWidgetTest, TypingIntoTheContentBoxIsOneEditTextStepPerFocus) {
    const QUuid note = addNote(QStringLiteral("Hi"));
    selectOnly({note});
    QPlainTextEdit* box = inspector->contentBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->toPlainText(), QStringLiteral("Hi"));
    // Gaining focus opens the edit and clearFocus below closes it. The keystrokes between reach
    // the canvas at once but are folded into one undo step.
    box->setFocus();
    box->moveCursor(QTextCursor::End);
    QTest::keyClicks(box, QStringLiteral(" there"));
    EXPECT_EQ(get(note).kind.text, QStringLiteral("Hi there")) << "the canvas follows every keystroke";
    box->clearFocus();
    EXPECT_EQ(undoNames(), QStringList{QStringLiteral("Edit Text")});
    document->undo();
    EXPECT_EQ(get(note).kind.text, QStringLiteral("Hi"));
    // The box is fetched again here, not reused, so the check holds even if undo made the panel
    // build a new one.
    EXPECT_EQ(inspector->contentBox()->toPlainText(), QStringLiteral("Hi"));
}

TEST_F(SelectionInspectorWidgetTest, TheStepperHoldsToOneToNinetyNine) {
    // Starting at 98, the first step up gives 99 and the second is held there, and the whole visit
    // still makes a single undo step.
    const QUuid counter = add(CanvasElementKind::ofCounter(98));
    selectOnly({counter});
    QSpinBox* stepper = inspector->stepNumber();
    ASSERT_NE(stepper, nullptr);
    EXPECT_EQ(stepper->text(), QStringLiteral("Step 98"));
    stepper->setFocus();
    stepper->stepUp();
    stepper->stepUp();
    stepper->clearFocus();
    EXPECT_EQ(get(counter).kind.number, 99);
    EXPECT_EQ(undoNames(), QStringList{QStringLiteral("Change Step Number")});
}

TEST_F(SelectionInspectorWidgetTest, ASliderDragIsOneChangeStep) {
    const QUuid picture = addPicture();
    selectOnly({picture});
    SliderRow* radius = inspector->sliderRow(QStringLiteral("Corner radius"));
    ASSERT_NE(radius, nullptr);
    EXPECT_EQ(radius->slider()->objectName(), QStringLiteral("inspector.slider.corner radius"));
    EXPECT_EQ(radius->valueLabel()->text(), QStringLiteral("14px"));
    // Marks the slider as held, as a mouse drag would. The three values set before it is released
    // must merge into one step.
    radius->slider()->setSliderDown(true);
    for (const int position : {200, 400, 500}) {
        radius->slider()->setValue(position);
    }
    radius->slider()->setSliderDown(false);
    // Slider positions are not pixels: the last position, 500, ends as a radius of 60.
    EXPECT_EQ(get(picture).cornerRadius, 60);
    EXPECT_EQ(radius->valueLabel()->text(), QStringLiteral("60px"));
    EXPECT_EQ(undoNames(), QStringList{QStringLiteral("Change Corner radius")});
}

} // namespace
