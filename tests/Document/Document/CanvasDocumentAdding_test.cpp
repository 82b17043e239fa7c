/*
 * Checks what the document makes of emoji, step markers, dragged shapes and freehand strokes:
 * frame, style, number, host, selection and undo step. The tests act on the fixture's document and
 * read elements back by identifier, while makeDrawnElement hands over the element itself. Tool
 * settings such as arrow style, redaction mode and line width stay on the document, so a setter
 * has to come before the drawing it should affect, and its value holds for the drawings after it.
 */
#include "Document/DocumentFixture.h"
#include "Document/Element/ArrowRender.h"

#include <numbers>

namespace {

using Type = CanvasElementKind::Type;

TEST_F(DocumentTest, EmojiAndStepMarkers) {
    // With both optionals empty the defaults apply: the sparkle, 104 × 104, at (640, 400).
    const QUuid emoji = document->addEmoji(std::nullopt, std::nullopt, false);
    EXPECT_EQ(get(emoji).kind.text, QStringLiteral("✨"));
    EXPECT_EQ(get(emoji).position, QPointF(640, 400));
    EXPECT_EQ(get(emoji).size, QSizeF(104, 104));
    EXPECT_EQ(document->undoMenuTitle(), QStringLiteral("Undo Add Emoji"));

    const QUuid selected = addRect();
    document->selectOnly(selected);
    document->setCounterStart(1);
    const QUuid one = document->addStep({10, 10}, false);
    const QUuid two = document->addStep({20, 10}, false);
    document->addStep({30, 10}, false);
    // Passing false to addStep leaves the selection where it was, here on the rectangle.
    EXPECT_EQ(document->selectedIDs(), QSet<QUuid>{selected});
    EXPECT_EQ(get(two).kind.number, 2);
    EXPECT_EQ(get(one).size, QSizeF(54, 54));
    document->selectOnly(two);
    document->deleteSelection();
    // Deleting step 2 of three leaves two, so the next number is 1 + 2 = 3 and not 4. Undoing this
    // add frees the 3 again.
    EXPECT_EQ(get(document->addStep({40, 10}, true)).kind.number, 3);
    document->undo();
    EXPECT_EQ(document->nextStepNumber(), 3);
}

TEST_F(DocumentTest, DragsBuildFramesWithTheToolStyle) {
    // Text isn't made by dragging: nothing is returned and no undo step is left behind.
    EXPECT_FALSE(document->addDrawnElement(EditorTool::text, {0, 0}, {50, 50}));
    EXPECT_FALSE(document->canUndo());

    // A drag without length still gives a 16 × 16 frame, centred on the point pressed.
    const QUuid rect = *document->addDrawnElement(EditorTool::rectangle, {100, 100}, {100, 100});
    EXPECT_EQ(get(rect).size, QSizeF(16, 16));
    EXPECT_EQ(get(rect).position, QPointF(100, 100));
    EXPECT_EQ(get(rect).cornerRadius, 12);
    EXPECT_EQ(document->undoMenuTitle(), QStringLiteral("Undo Add Rectangle"));

    document->setArrowStyle(ArrowStyle::straight);
    const CanvasElement flat = *document->makeDrawnElement(EditorTool::line, {100, 200}, {300, 200});
    // The drag has no height, so the frame is raised to 8 around it, from y 196 to 204. The ends
    // are fractions of that frame: 0.5 × 8 puts them back at y 200.
    EXPECT_EQ(flat.size, QSizeF(200, 8));
    EXPECT_EQ(flat.position, QPointF(200, 200));
    EXPECT_EQ(flat.kind.start, QPointF(0, 0.5));
    EXPECT_EQ(flat.kind.end, QPointF(1, 0.5));
    EXPECT_EQ(flat.arrowBend, document->arrowBend());

    const CanvasElement straight = *document->makeDrawnElement(EditorTool::arrow, {100, 100}, {300, 120});
    EXPECT_EQ(straight.arrowBend, 0.22);
    document->setArrowStyle(ArrowStyle::arc);
    const CanvasElement arc = *document->makeDrawnElement(EditorTool::arrow, {100, 100}, {300, 120});
    // With the arc style the bend depends on the two ends and the document's size, and 0.22 is the
    // most it may reach in either direction.
    EXPECT_EQ(arc.arrowBend, suggestedArrowBend({100, 100}, {300, 120}, document->settings().size, 0.22));
    EXPECT_LE(std::abs(arc.arrowBend), 0.22);

    document->setRedactionMode(RedactionMode::pixelate);
    // Green is set to show that a redaction ignores the annotation colour and comes out black.
    document->setAnnotationColor(Qt::green);
    const CanvasElement pixelate = *document->makeDrawnElement(EditorTool::blur, {0, 0}, {50, 50});
    EXPECT_EQ(pixelate.blurRadius, 36);
    EXPECT_EQ(pixelate.cornerRadius, 10);
    EXPECT_EQ(pixelate.color, QColor(Qt::black));
    document->setRedactionMode(RedactionMode::block);
    EXPECT_EQ(document->makeDrawnElement(EditorTool::blur, {0, 0}, {50, 50})->blurRadius, 18);

    // A blur drawn over a host follows it; an arrow never does.
    const QUuid host = add(CanvasElementKind::ofImage(QImage()), {100, 100}, {400, 400});
    // The new blur also becomes the whole selection.
    const QUuid blur = *document->addDrawnElement(EditorTool::blur, {50, 50}, {100, 100}, host);
    EXPECT_EQ(get(blur).anchoredTo, host);
    EXPECT_EQ(document->selectedIDs(), QSet<QUuid>{blur});
    const QUuid arrow = *document->addDrawnElement(EditorTool::arrow, {50, 50}, {100, 100}, host);
    EXPECT_FALSE(get(arrow).anchoredTo);
}

// A redaction whose drag began beside a picture follows the shown picture it covers most, as one
// drawn from on a picture follows that one; other drawn shapes stay free.
TEST_F(DocumentTest, ABlurDrawnWithoutAHostFollowsThePictureItCoversMost) {
    // The images are null, so the frame alone decides what a drag covers.
    const auto picture = [&](QPointF centre, const std::function<void(CanvasElement&)>& setUp = {}) {
        return add(CanvasElementKind::ofImage(QImage()), centre, {400, 300}, setUp);
    };
    const QUuid left = picture({300, 300});  // 100…500 × 150…450
    const QUuid right = picture({800, 300}); // 600…1000 × 150…450
    picture({300, 800}, [](CanvasElement& e) { e.isHidden = true; });
    const QUuid locked = picture({800, 800}, [](CanvasElement& e) { e.isLocked = true; });
    // Turned by 45°: its bounds reach 52…548 × 1052…1548, its frame not their corners.
    const QUuid turned = picture({300, 1300}, [](CanvasElement& e) { e.rotation = std::numbers::pi / 4; });
    using Mode = RedactionMode;
    // `given` is the host passed in with the drag, `host` the anchor expected afterwards; empty
    // means none.
    struct Case {
        const char* name;
        Mode mode;
        QPointF from, to;
        std::optional<QUuid> given, host;
    };
    // Overlaps decide. "More on the right" covers 50 × 60 = 3000 of the left picture and 100 × 60
    // = 6000 of the right. In the tie both have 3000 and the picture added later wins. In the
    // turned picture's bounds, the drag's nearest corner (120, 1100) is about 269 from the centre
    // along the turned width, while the frame ends at 200.
    const Case cases[] = {
        {"from beside a picture onto it", Mode::pixelate, {50, 250}, {300, 280}, {}, left},
        {"more on the right than the left", Mode::blur, {450, 200}, {700, 260}, {}, right},
        {"as much on each: the upper", Mode::blur, {450, 200}, {650, 260}, {}, right},
        {"a solid block", Mode::block, {560, 400}, {700, 420}, {}, right},
        {"between the pictures", Mode::pixelate, {520, 500}, {580, 600}, {}, {}},
        {"on a hidden picture only", Mode::pixelate, {150, 700}, {300, 760}, {}, {}},
        {"on a locked picture", Mode::pixelate, {750, 700}, {900, 760}, {}, locked},
        {"in a turned picture's bounds only", Mode::blur, {60, 1060}, {120, 1100}, {}, {}},
        {"on a turned picture", Mode::blur, {250, 1280}, {350, 1320}, {}, turned},
        {"the press's host first", Mode::blur, {450, 200}, {700, 260}, left, left},
    };
    // The blurs drawn here stay in the document but don't become hosts: the second case's blur
    // covers the whole area of the third, which still follows the right picture.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        document->setRedactionMode(c.mode);
        // Read after the mode is set, so that the difference counts the add alone.
        const auto steps = document->undoStack().size();
        const QUuid drawn = *document->addDrawnElement(EditorTool::blur, c.from, c.to, c.given);
        EXPECT_EQ(get(drawn).anchoredTo, c.host);
        EXPECT_EQ(document->undoStack().size(), steps + 1) << "the anchor is part of the add's step";
    }
    // This box lies wholly on the right picture, where a redaction would have been anchored.
    const QUuid box = *document->addDrawnElement(EditorTool::rectangle, {650, 200}, {700, 260});
    EXPECT_FALSE(get(box).anchoredTo) << "other shapes stay free";
}

TEST_F(DocumentTest, StrokesBuildHighlightsAndDrawings) {
    document->setLineWidth(6);
    // One point is no stroke, but two equal points are, as the next call shows.
    EXPECT_FALSE(document->addHighlight({{10, 10}}));
    const QUuid mark = *document->addHighlight({{100, 100}, {100, 100}});
    EXPECT_EQ(get(mark).size, QSizeF(18, 18));
    // The mark is 2.6 times as wide as the set width of 6; the product may be rounded, hence the
    // tolerant comparison.
    EXPECT_DOUBLE_EQ(get(mark).lineWidth, 15.6);
    // Points are kept as fractions of the frame, so a stroke without extent sits in its middle.
    EXPECT_EQ(get(mark).kind.points, (QList<QPointF>{{0.5, 0.5}, {0.5, 0.5}}));
    EXPECT_EQ(document->undoMenuTitle(), QStringLiteral("Undo Add Highlight"));

    document->setLineWidth(2);
    const QUuid drawing = *document->addDrawing({{0, 0}, {5, 3}, {40, 1}});
    // The points span 40 × 3: the width is kept and the height raised to 12. Unlike a highlight, a
    // drawing takes the line width as set.
    EXPECT_EQ(get(drawing).size, QSizeF(40, 12));
    EXPECT_EQ(get(drawing).lineWidth, 2);
    EXPECT_TRUE(get(drawing).isKind(Type::draw));
    EXPECT_EQ(document->undoMenuTitle(), QStringLiteral("Undo Add Drawing"));
}

} // namespace
