/*
 * Checks the text side of the document: creating notes, measuring their boxes, typing into them
 * and restyling them. Expected sizes are mostly taken from the same measuring function the notes
 * are compared with, so the tests do not depend on the fonts installed. Much of the checking is
 * about which point stays put when a box changes size: the top-left corner while typing or
 * refitting, the centre when the style changes. Positions are read through unit coordinates of the
 * box, so the same checks work for turned notes.
 */
#include "Document/DocumentFixture.h"
#include "Document/Element/TextMetrics.h"
#include "Document/ElementFixtures.h"

#include <cmath>
#include <numbers>

namespace {

TEST_F(DocumentTest, ANewNoteIsMeasuredAndWrapsAtAThirdOfTheCanvas) {
    document->setAnnotationColor(Qt::blue);
    const QUuid shortNote = document->addText(QStringLiteral("Hello"), {300, 200}, true);
    const CanvasElement note = get(shortNote);
    // No wrap width is passed because a short note stays on one line, and its box is as wide as
    // its text needs.
    EXPECT_EQ(note.size, textBoxSize(QStringLiteral("Hello"), 42, TextFontStyle::sticker,
                                     document->textTraits(), std::nullopt));
    EXPECT_EQ(note.shadow, 0);
    EXPECT_EQ(note.color, QColor(Qt::blue));
    EXPECT_FALSE(note.textWrapWidth);
    EXPECT_EQ(document->editingTextID(), shortNote);
    EXPECT_EQ(document->selectedIDs(), QSet<QUuid>{shortNote});
    // The last element is the front one, so a new note is not hidden behind what is already there.
    EXPECT_EQ(document->elements().last().id, shortNote);

    const QString longText = QStringLiteral("This note is far too long to stay on one line of a canvas");
    const QUuid longNote = document->addText(longText, {640, 400}, false);
    // The long note exceeds a third of the 1280-point canvas, about 426.7 points, so that width is
    // stored and its text is measured against it.
    const double third = 1280.0 / 3;
    EXPECT_EQ(get(longNote).textWrapWidth, third);
    EXPECT_EQ(get(longNote).size,
              textBoxSize(longText, 42, TextFontStyle::sticker, document->textTraits(), third));
    // At least two lines are expected. Two lines in one box are lower than two separate boxes, so
    // 30 is taken off before comparing.
    EXPECT_GT(get(longNote).size.height(), 2 * note.size.height() - 30);
}

TEST_F(DocumentTest, RefittingKeepsTheFixedPoint) {
    // A note whose measured size is known: the box is whatever the measurement says.
    const QUuid note = add(CanvasElementKind::ofText(QStringLiteral("Fixed point")), {200, 200}, {100, 40},
                           [](CanvasElement& e) { e.fontSize = 30; });
    const QSizeF measured =
        textBoxSize(QStringLiteral("Fixed point"), 30, TextFontStyle::sticker, TextTraits(), std::nullopt);
    document->refitText(note);
    EXPECT_EQ(get(note).size, measured);
    // The box was 100 x 40 around (200, 200), so its top-left corner is (150, 180) and must remain
    // so under the new size.
    EXPECT_TRUE(near(get(note).canvasPointOfUnit({0, 0}), {150, 180}));

    // Turned a quarter: the rotated top-left corner stays.
    const QUuid turned = add(CanvasElementKind::ofText(QStringLiteral("Fixed point")), {200, 200}, {100, 40},
                             [](CanvasElement& e) {
                                 e.fontSize = 30;
                                 e.rotation = std::numbers::pi / 2;
                             });
    const QPointF corner = get(turned).canvasPointOfUnit({0, 0});
    // The corner lies at (-50, -20) from the centre; a quarter turn takes that to (20, -50), hence
    // (220, 150). Refitting must hold this turned corner, not the corner of the upright box.
    EXPECT_TRUE(near(corner, {220, 150}));
    document->refitText(turned);
    EXPECT_TRUE(near(get(turned).canvasPointOfUnit({0, 0}), corner));

    const QPointF right = get(note).canvasPointOfUnit({1, 1});
    document->resizeTextFromHandle(note, 400, std::nullopt, ResizeHandleKind::bottomRight);
    EXPECT_EQ(get(note).size.width(), 400);
    EXPECT_TRUE(near(get(note).canvasPointOfUnit({1, 1}), right));

    // An arrow has no text to resize, so the call must leave every property of it as it was.
    const QUuid arrow = add(CanvasElementKind::ofArrow({0, 0}, {1, 1}), {50, 50}, {30, 30});
    const CanvasElement before = get(arrow);
    document->resizeText(arrow, 100, 50, {0, 0});
    EXPECT_EQ(get(arrow), before);
}

TEST_F(DocumentTest, TypingAndEndingAnEdit) {
    const QUuid note = document->addText(QStringLiteral("a"), {300, 300}, true);
    const QPointF corner = get(note).canvasPointOfUnit({0, 0});
    // Each change of text measures the box again and grows it from the top-left corner, so the
    // line being typed does not slide about.
    document->setText(QStringLiteral("a much longer line"), note);
    EXPECT_GT(get(note).size.width(), 100);
    EXPECT_TRUE(near(get(note).canvasPointOfUnit({0, 0}), corner));
    document->setText(QString(), note);
    // An empty note keeps a width so that it can still be seen and typed into: 1.2 x 42 = 50.4 is
    // more than 18, and 20 is added, giving 70.4.
    EXPECT_EQ(get(note).size.width(), std::max(18.0, 1.2 * 42) + 20);

    // Spaces and line breaks count as no text: ending the edit removes the note and takes its id
    // out of the selection.
    document->setText(QStringLiteral("  \n "), note);
    document->endTextEditing(false);
    EXPECT_FALSE(document->containsElement(note));
    EXPECT_TRUE(document->selectedIDs().isEmpty());

    const QUuid kept = document->addText(QStringLiteral("keep"), {300, 300}, true);
    document->endTextEditing(false);
    EXPECT_EQ(document->selectedIDs(), QSet<QUuid>{kept});
    // One undo removes the note altogether, so adding it and finishing the edit do not leave a
    // separate step on top.
    document->undo();
    EXPECT_FALSE(document->containsElement(kept));
}

TEST_F(DocumentTest, MaterialSwitchRestylesStickerText) {
    const QUuid note = document->addText(QStringLiteral("Glass"), {300, 300}, false);
    const QUuid arrow = add(CanvasElementKind::ofArrow({0, 0}, {1, 1}), {50, 50}, {30, 30});
    // A picture is selected as well to show that the material passes it by while the note and the
    // arrow take it.
    const QUuid picture = add(CanvasElementKind::ofImage(QImage()), {50, 50}, {30, 30});
    document->setSelectedIDs({note, arrow, picture});
    const QPointF centre = get(note).position;
    document->setMaterial(SurfaceMaterial::liquidGlass);
    EXPECT_EQ(document->undoMenuTitle(), QStringLiteral("Undo Use Liquid Glass"));
    EXPECT_EQ(get(note).material, SurfaceMaterial::liquidGlass);
    EXPECT_EQ(get(arrow).material, SurfaceMaterial::liquidGlass);
    EXPECT_EQ(get(picture).material, SurfaceMaterial::solid);
    EXPECT_EQ(get(note).textStyle, TextFontStyle::rounded);
    // The new font changes the box's size; here the centre is held, not the top-left corner as in
    // typing.
    EXPECT_TRUE(near(get(note).position, centre));
    // The style for coming notes changes along with the selected note.
    EXPECT_EQ(document->textStyle(), TextFontStyle::rounded);
    document->setMaterial(SurfaceMaterial::solid);
    EXPECT_EQ(get(note).material, SurfaceMaterial::solid);
    // Going back to solid restores the material but not the sticker style, so the switch is not
    // its own reverse.
    EXPECT_EQ(get(note).textStyle, TextFontStyle::rounded);
}

} // namespace
