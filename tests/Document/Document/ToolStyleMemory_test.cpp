/*
 * Drives a document through changes of tool and checks which style is in use afterwards. Leaving a
 * tool stores the current style under it, and coming back restores it; a tool with nothing stored
 * carries on with the style in use, except that the highlighter first turns yellow. The select
 * tool stores nothing, and the step marker size stays with the document whatever a tool remembers.
 */
#include "Document/DocumentFixture.h"
#include "Document/File/HexColor.h"

namespace {

using ToolStyleMemoryTest = DocumentTest;

const QColor arrowRed(255, 0, 0);
const QColor noteBlue(0, 0, 255);

TEST_F(ToolStyleMemoryTest, ChoosingTheToolInHandAgainStoresAndAppliesNothing) {
    document->setTool(EditorTool::arrow);
    document->setAnnotationColor(arrowRed);
    document->setTool(EditorTool::arrow);
    // Still empty after both calls, so the tool in hand before the arrow stored nothing either.
    EXPECT_TRUE(document->toolStyleMemory().snapshots.isEmpty());
    EXPECT_EQ(hexString(document->annotationColor()), hexString(arrowRed));
}

TEST_F(ToolStyleMemoryTest, TheHighlighterStartsYellowOnceThenKeepsTheStyleItWasLeftWith) {
    document->setTool(EditorTool::arrow);
    document->setAnnotationColor(arrowRed);
    document->setLineWidth(14);
    document->setTool(EditorTool::highlight);
    EXPECT_EQ(hexString(document->annotationColor()), hexString(annotationPalette().at(2)));
    // Just the colour is special on the first use; the width of 14 carries over from the arrow.
    EXPECT_EQ(document->lineWidth(), 14);

    document->setAnnotationColor(noteBlue);
    document->setLineWidth(20);
    // Leaving the highlighter stores blue and 20 under it, while the arrow gets back the red and
    // 14 it was left with.
    document->setTool(EditorTool::arrow);
    EXPECT_EQ(hexString(document->annotationColor()), hexString(arrowRed));
    EXPECT_EQ(document->lineWidth(), 14);
    document->setTool(EditorTool::highlight);
    EXPECT_EQ(hexString(document->annotationColor()), hexString(noteBlue));
    EXPECT_EQ(document->lineWidth(), 20);
}

TEST_F(ToolStyleMemoryTest, AToolChosenForTheFirstTimeCarriesTheStyleInUse) {
    document->setTool(EditorTool::arrow);
    document->setAnnotationColor(arrowRed);
    document->setFontSize(77);
    // Taken once before the loop, so a drift at any of the switches shows against the same style.
    const StyleSnapshot inUse = StyleSnapshot::fromDocument(*document);
    for (const EditorTool tool :
         {EditorTool::rectangle, EditorTool::text, EditorTool::select, EditorTool::blur}) {
        document->setTool(tool);
        EXPECT_EQ(StyleSnapshot::fromDocument(*document), inUse) << rawValue(tool).toStdString();
    }
}

TEST_F(ToolStyleMemoryTest, TheSelectToolKeepsNoStyleAndChangesNone) {
    document->setTool(EditorTool::text);
    document->setFontSize(70);
    document->setTextStyle(TextFontStyle::handwriting);
    const StyleSnapshot textStyle = StyleSnapshot::fromDocument(*document);
    document->setTool(EditorTool::select);
    EXPECT_FALSE(document->toolStyleMemory().snapshots.contains(EditorTool::select));
    EXPECT_EQ(StyleSnapshot::fromDocument(*document), textStyle);
    // Whatever changes while selecting, the text tool gets its own style back, all but the marker size.
    document->setFontSize(12);
    document->setAnnotationColor(noteBlue);
    document->setCounterSize(90);
    document->setTool(EditorTool::text);
    StyleSnapshot expected = textStyle;
    // The marker size set while selecting stays at 90, although the text tool's stored style held
    // the earlier one.
    expected.counterSize = 90;
    EXPECT_EQ(StyleSnapshot::fromDocument(*document), expected);
}

TEST_F(ToolStyleMemoryTest, SwitchingNeverResizesMarkersNorRecordsNorTouchesElements) {
    const QUuid marker = add(CanvasElementKind::ofCounter(1), {100, 100}, {54, 54});
    const QUuid box = addRect();
    document->selectOnly(box);
    document->setTool(EditorTool::counter);
    document->setAnnotationColor(arrowRed);
    document->setTool(EditorTool::arrow);
    // The counter tool's remembered size differs from the document's from now on.
    document->toolStyleMemory().snapshots[EditorTool::counter].counterSize = 120;
    // Taken after the setup, so the comparison covers just the last switch, with a box selected
    // that a restored style might otherwise reach.
    const QList<CanvasElement> elements = document->elements();
    document->setTool(EditorTool::counter);
    // The document keeps 54 and ignores the remembered 120, so the existing marker is not resized.
    EXPECT_EQ(document->counterSize(), 54);
    EXPECT_EQ(get(marker).size, QSizeF(54, 54));
    EXPECT_EQ(document->elements(), elements);
    EXPECT_FALSE(document->canUndo());
}

} // namespace
