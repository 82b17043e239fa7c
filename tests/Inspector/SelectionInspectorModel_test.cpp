/*
 * Checks the part of the inspector that shows and edits the selected element: which rows a kind
 * gets, how their values are worded, and how edits become undo steps. A row's value is read from
 * the document in the units of its slider and written back the same way, without touching the
 * history. Recording belongs to InspectorUndoStep, which wraps a run of changes between begin and
 * end into a single step.
 */
#include "Inspector/CanvasInspectorModel.h"
#include "Inspector/InspectorFixture.h"
#include "Inspector/InspectorUndoStep.h"
#include "Inspector/SelectionInspectorModel.h"

#include <cmath>

namespace {

using Kind = CanvasElementKind::Type;
using Row = SelectionRow;

// The lists are compared in order, so moving a row in the inspector means changing this table too.
// Kinds with an empty list show no rows.
TEST(SelectionInspectorRows, EachKindShowsItsRowsTopToBottom) {
    const std::pair<Kind, QList<Row>> table[] = {
        {Kind::image, {Row::rotation, Row::cornerRadius, Row::shadow}},
        {Kind::text, {Row::content, Row::rotation}},
        {Kind::emoji, {Row::rotation}},
        {Kind::arrow, {Row::arc, Row::headAngle}},
        {Kind::line, {}},
        {Kind::highlight, {}},
        {Kind::draw, {Row::rotation}},
        {Kind::counter, {Row::number}},
        {Kind::rectangle, {Row::rotation}},
        {Kind::ellipse, {Row::rotation}},
        {Kind::blur, {Row::rotation, Row::blur, Row::cornerRadius}},
        {Kind::magnifier, {}},
    };
    for (const auto& [kind, rows] : table) {
        EXPECT_EQ(selectionRows(kind), rows) << int(kind);
    }
    // The range of a row can depend on the kind: a corner radius goes up to 120 on an image but
    // only 80 on a blur, so the kind must be passed along with the row.
    EXPECT_EQ(selectionSliderSpec(Row::cornerRadius, Kind::image).upper, 120);
    EXPECT_EQ(selectionSliderSpec(Row::cornerRadius, Kind::blur).upper, 80);
    EXPECT_EQ(selectionSliderSpec(Row::blur, Kind::blur).lower, 2);
}

class SelectionInspectorTest : public InspectorTest {};

// All three are rectangles, which alone would show a rotation row. Sharing a kind must still not
// bring up rows for a group.
TEST_F(SelectionInspectorTest, SeveralSelectedShowOnlyTheirCountWhateverTheirKind) {
    const QUuid a = addRect();
    const QUuid b = addRect();
    const QUuid c = addRect();
    EXPECT_EQ(SelectionInspectorState::of(*document).mode, SelectionInspectorState::Mode::nothing);
    selectOnly({a, b, c});
    const SelectionInspectorState state = SelectionInspectorState::of(*document);
    EXPECT_EQ(state.mode, SelectionInspectorState::Mode::several);
    EXPECT_EQ(state.severalTitle(), QStringLiteral("3 layers selected"));
    EXPECT_TRUE(state.rows.isEmpty());
    selectOnly({b});
    EXPECT_EQ(SelectionInspectorState::of(*document).rows, QList<Row>{Row::rotation});
}

// Every slider row of the inspector is read out in words, the unit its value text shows by a
// symbol spelled out: what a screen reader says for "14px" or "0\u00b0".
TEST(SelectionInspectorRows, EverySliderRowSpeaksItsValueInWords) {
    // The spoken unit follows the rounded number, not the raw one. A rotation of -0.5 rounds away
    // from zero to -1 and so takes the singular degree, while 0 takes the plural.
    const struct {
        SliderRowSpec spec;
        double value;
        const char* shown;
        const char* spoken;
    } rows[] = {
        {paddingRowSpec, 56, "56px", "56 pixels"},
        {gapRowSpec, 1, "1px", "1 pixel"},
        {selectionSliderSpec(Row::rotation, Kind::image), 0, "0\u00b0", "0 degrees"},
        {selectionSliderSpec(Row::rotation, Kind::image), -0.5, "-1\u00b0", "-1 degree"},
        {selectionSliderSpec(Row::cornerRadius, Kind::image), 14, "14px", "14 pixels"},
        {selectionSliderSpec(Row::shadow, Kind::image), 24.4, "24px", "24 pixels"},
        {selectionSliderSpec(Row::blur, Kind::blur), 2, "2px", "2 pixels"},
        {selectionSliderSpec(Row::arc, Kind::arrow), 0.375, "38", "38"},
        {selectionSliderSpec(Row::headAngle, Kind::arrow), 28, "28\u00b0", "28 degrees"},
    };
    // The arc is scaled by 100 before rounding, so 0.375 becomes 37.5 and shows as 38. It has no
    // unit, so its shown and spoken texts are the same.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.spec.title.toStdString());
        EXPECT_EQ(row.spec.valueText(row.value).toStdString(), row.shown);
        EXPECT_EQ(row.spec.spokenText(row.value).toStdString(), row.spoken);
    }
}

TEST_F(SelectionInspectorTest, SliderRowsReadAndWriteTheSelectedElement) {
    const QUuid arrow = add(CanvasElementKind::ofArrow({0, 0}, {1, 1}), {100, 100}, {80, 60},
                            [](CanvasElement& e) { e.arrowBend = 0.35; });
    // Rotation is stored in radians but the row works in degrees: a quarter of pi reads as 45, and
    // writing 90 stores half of pi.
    const QUuid box = addRect({300, 300}, {80, 60}, [](CanvasElement& e) { e.rotation = M_PI / 4; });
    selectOnly({arrow});
    const SliderRowSpec arc = selectionSliderSpec(Row::arc, Kind::arrow);
    EXPECT_EQ(arc.valueText(selectionRowValue(*document, Row::arc)), QStringLiteral("35"));
    selectOnly({box});
    const SliderRowSpec rotation = selectionSliderSpec(Row::rotation, Kind::rectangle);
    EXPECT_EQ(rotation.valueText(selectionRowValue(*document, Row::rotation)), QStringLiteral("45\u00b0"));
    setSelectionRowValue(*document, Row::rotation, 90);
    EXPECT_NEAR(get(box).rotation, M_PI / 2, 1e-9);
    EXPECT_TRUE(document->undoStack().isEmpty()) << "the row's drag records the step, not the write";
    // With nothing selected there is no element to read, and the row's value falls back to 0.
    document->setSelectedIDs({});
    EXPECT_EQ(selectionRowValue(*document, Row::rotation), 0);
}

// The whole run from begin to end must collapse into one step, whose undo goes back to the text
// before the first change, not to the one before the last.
TEST_F(SelectionInspectorTest, TypingIntoTheContentBoxIsOneStepPerFocusThatUndoRestores) {
    const QUuid note = addNote(QStringLiteral("Hi"));
    selectOnly({note});
    InspectorUndoStep typing(*document, QStringLiteral("Edit Text"));
    typing.begin();
    for (const char* text : {"Hi!", "Hi!!", "Hi!!!"}) {
        // The edit is passed in as a function, so the stepper can act around it and tell whether
        // the document changed.
        typing.change([&] { document->setText(QString::fromLatin1(text), note); });
    }
    typing.end();
    EXPECT_EQ(get(note).kind.text, QStringLiteral("Hi!!!"));
    EXPECT_EQ(undoNames(), QStringList{QStringLiteral("Edit Text")});
    document->undo();
    EXPECT_EQ(get(note).kind.text, QStringLiteral("Hi"));

    // A focus in which nothing changed leaves no step.
    document->clearHistory();
    typing.begin();
    // An empty change stands for a focus that edits nothing. The same stepper is used again, so
    // end must also leave it ready for another begin.
    typing.change([] {});
    typing.end();
    EXPECT_TRUE(undoNames().isEmpty());
}

// The counter goes from 3 to 4, undo brings back 3, and the next change sets 5. The undo has used
// up the first step, so the change to 5 needs a new one; without it the last undo would have
// nothing to restore.
TEST_F(SelectionInspectorTest, AnUndoInTheMiddleOfTypingStartsAFreshStep) {
    const QUuid counter = add(CanvasElementKind::ofCounter(3));
    InspectorUndoStep stepper(*document, QStringLiteral("Change Step Number"));
    stepper.begin();
    stepper.change([&] { document->setCounterValue(counter, 4); });
    document->undo();
    stepper.change([&] { document->setCounterValue(counter, 5); });
    stepper.end();
    // A single name remains, because the undone step has left the stack and the fresh one has
    // taken its place.
    EXPECT_EQ(undoNames(), QStringList{QStringLiteral("Change Step Number")});
    document->undo();
    EXPECT_EQ(get(counter).kind.number, 3);
}

} // namespace
