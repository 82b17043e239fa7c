/*
 * Checks how a style preset is captured from a document, applied to another one and undone. A
 * preset sets the style for new elements and restyles the selection, each kind taking only the
 * fields it supports. Marker size is a case of its own: it reaches every marker, selected or not,
 * and undo restores it while the rest of the style for new elements stays.
 */
#include "Document/DocumentFixture.h"
#include "Document/File/HexColor.h"
#include "Inspector/DocumentStylePresets.h"
#include "Inspector/StylePreset.h"

#include <limits>

namespace {

using Type = CanvasElementKind::Type;

// The style is set on a throwaway document and then read back as a snapshot. The counter size is
// written straight into the snapshot, so NaN or infinity gets into the preset without passing
// through a document's setter.
StylePreset bluePreset(double counterSize) {
    CanvasDocument source;
    source.setAnnotationColor(QColor(0, 0, 255));
    source.setLineWidth(13);
    source.setArrowStyle(ArrowStyle::straight);
    source.setMaterialValue(SurfaceMaterial::liquidGlass);
    source.setShapeFill(ShapeFill::both);
    source.setFontSize(70);
    source.setTextStyle(TextFontStyle::handwriting);
    source.setEmojiSize(150);
    StyleSnapshot style = StyleSnapshot::fromDocument(source);
    style.counterSize = counterSize;
    return StylePreset{QUuid::createUuid(), QStringLiteral("Blue"), style};
}

using DocumentStylePresetsTest = DocumentTest;

TEST_F(DocumentStylePresetsTest, TheCurrentStyleIsTheSelectedElementsElseTheStyleForNewElements) {
    document->setEmojiSize(99);
    document->setCounterSize(44);
    document->setFontSize(20);
    // With nothing selected, the current style is exactly the document's own.
    EXPECT_EQ(currentStyleSnapshot(*document), StyleSnapshot::fromDocument(*document));
    const QUuid note =
        add(CanvasElementKind::ofText(QStringLiteral("Hi")), {100, 100}, {80, 40}, [](CanvasElement& e) {
            e.color = QColor(0, 128, 0);
            e.fontSize = 55;
            e.textStyle = TextFontStyle::rounded;
            e.textTraits.italic = true;
        });
    document->selectOnly(note);
    // The result is a mix: font size 55 comes from the note and wins over the document's 20, while
    // the emoji size 99 and counter size 44, which a text does not supply, come from the document.
    const StyleSnapshot style = currentStyleSnapshot(*document);
    EXPECT_EQ(style.color, QStringLiteral("#008000"));
    EXPECT_EQ(style.fontSize, 55);
    EXPECT_EQ(style.textStyle, QStringLiteral("rounded"));
    EXPECT_TRUE(style.textTraits.italic);
    EXPECT_EQ(style.emojiSize, 99);
    EXPECT_EQ(style.counterSize, 44);
}

TEST_F(DocumentStylePresetsTest, ApplyingStylesNewElementsAndTheSelectionAsFarAsEachKindTakesIt) {
    const QUuid picture = add(CanvasElementKind::ofImage(QImage(8, 8, QImage::Format_ARGB32)));
    const QUuid note = add(CanvasElementKind::ofText(QStringLiteral("Some words")), {300, 300}, {80, 40});
    const QUuid arrow = add(CanvasElementKind::ofArrow({0, 0}, {60, 60}), {200, 100}, {60, 60});
    const QUuid box = addRect({400, 100});
    // The arrow is left out on purpose, to show that the preset stops at the selection.
    document->setSelectedIDs({picture, note, box});
    const CanvasElement pictureBefore = get(picture);
    const CanvasElement arrowBefore = get(arrow);
    // The preset gets the document's own counter size, so marker resizing plays no part in this
    // test.
    const StylePreset preset = bluePreset(document->counterSize());

    applyStylePreset(*document, preset);

    StyleSnapshot expected = preset.snapshot;
    EXPECT_EQ(StyleSnapshot::fromDocument(*document), expected);
    // The picture takes stroke, arrow fields and fill, never colour or material.
    EXPECT_EQ(get(picture).lineWidth, 13);
    EXPECT_EQ(get(picture).arrowStyle, ArrowStyle::straight);
    EXPECT_EQ(get(picture).fill, ShapeFill::both);
    // Colours are compared as hex text because QColor equality also depends on the colour spec,
    // not just on the visible colour.
    EXPECT_EQ(hexString(get(picture).color), hexString(pictureBefore.color));
    EXPECT_EQ(get(picture).material, pictureBefore.material);
    // The note takes the text fields and is measured again for its bigger font.
    EXPECT_EQ(hexString(get(note).color), QStringLiteral("#0000FF"));
    EXPECT_EQ(get(note).fontSize, 70);
    EXPECT_EQ(get(note).textStyle, TextFontStyle::handwriting);
    // The note was added 40 high, so any greater height shows that it was measured again at font
    // size 70.
    EXPECT_GT(get(note).size.height(), 40);
    EXPECT_EQ(get(box).material, SurfaceMaterial::liquidGlass);
    // Not selected: untouched.
    EXPECT_EQ(get(arrow), arrowBefore);
    EXPECT_EQ(document->undoMenuTitle(), QStringLiteral("Undo Apply Preset"));
}

TEST_F(DocumentStylePresetsTest, AnotherMarkerSizeResizesEveryMarkerAndUndoBringsAllOfItBack) {
    struct Case {
        const char* what;
        double presetSize;
        bool selectsMarker;
        double expectedSize;
    };
    // 54 is both the size of the markers added below and the document's counter size before the
    // preset. The last two rows expect 54 because a size that is not finite is passed over and the
    // present one kept. NaN differs even from itself, so a mere test for a changed size would let
    // it through.
    const QList<Case> cases{
        {"a new size, nothing selected", 80, false, 80},
        {"a new size, a marker selected", 80, true, 80},
        {"the same size", 54, false, 54},
        {"a size that is not a number", std::numeric_limits<double>::quiet_NaN(), false, 54},
        {"an infinite size", std::numeric_limits<double>::infinity(), false, 54},
    };
    for (const Case& c : cases) {
        // Each row needs a fresh document, so the fixture is set up and torn down by hand inside
        // the loop, in addition to the calls GoogleTest makes around the test body.
        SetUp();
        const QUuid first = add(CanvasElementKind::ofCounter(1), {100, 100}, {54, 54});
        const QUuid second = add(CanvasElementKind::ofCounter(2), {200, 100}, {54, 54});
        // Only the first marker is ever selected; the second shows that the resize goes beyond the
        // selection.
        if (c.selectsMarker) {
            document->selectOnly(first);
        }
        const QColor colorBefore = document->annotationColor();
        applyStylePreset(*document, bluePreset(c.presetSize));
        EXPECT_EQ(document->counterSize(), c.expectedSize) << c.what;
        EXPECT_EQ(get(first).size, QSizeF(c.expectedSize, c.expectedSize)) << c.what;
        EXPECT_EQ(get(second).size, QSizeF(c.expectedSize, c.expectedSize)) << c.what;
        // This holds for the rows that stay at 54 too: applying a preset records a step even when
        // no marker changes size, so the undo below takes back that step and not an earlier one.
        EXPECT_EQ(document->undoMenuTitle(), QStringLiteral("Undo Apply Preset")) << c.what;

        // Undo: the markers and the size for new markers go back together; the style for new
        // elements stays the preset's.
        document->undo();
        EXPECT_EQ(document->counterSize(), 54) << c.what;
        EXPECT_EQ(get(first).size, QSizeF(54, 54)) << c.what;
        EXPECT_EQ(get(second).size, QSizeF(54, 54)) << c.what;
        // The colour for new elements is still the preset's blue after the undo, so it must differ
        // from the one read before applying.
        EXPECT_NE(hexString(document->annotationColor()), hexString(colorBefore)) << c.what;
        // Redo brings back the counter size and the markers together, 54 to 80 in the first two
        // rows.
        document->redo();
        EXPECT_EQ(document->counterSize(), c.expectedSize) << c.what;
        EXPECT_EQ(get(second).size, QSizeF(c.expectedSize, c.expectedSize)) << c.what;
        TearDown();
    }
}

} // namespace
