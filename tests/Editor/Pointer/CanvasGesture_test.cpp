/*
 * Plays pointer presses, moves and releases into a gesture object and checks the document they
 * leave behind: element frames, selection, undo steps and canvas size. The gesture turns a press
 * into a state, such as pressed, marquee or moving, and its updates change either the document
 * directly or a preview, while the release commits the result and returns the state to none. The
 * helper functions for drag geometry are also tested alone, with numbers at their limits. Each
 * fixture test starts with a new gesture, and the history is often cleared after setup so that
 * undo checks see the drag alone.
 */
#include "Document/DocumentFixture.h"
#include "Document/File/CanvasFile.h"
#include "Editor/GreyPicture.h"
#include "Editor/Pointer/CanvasGesture.h"
#include "Editor/Pointer/HandleDragMath.h"
#include "Editor/View/CanvasReadout.h"
#include "Platform/MotionCues.h"
#include "Rendering/CanvasRenderer.h"

#include <QPainter>
#include <QSignalSpy>
#include <cmath>

namespace {

using Type = CanvasElementKind::Type;

class CanvasGestureTest : public DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        gesture = std::make_unique<CanvasGesture>(*document, CanvasReadout::shared());
    }
    void TearDown() override {
        // The gesture works on the fixture's document, so it has to go before the base class tears
        // that down.
        gesture.reset();
        DocumentTest::TearDown();
    }

    // One press, a single move and a release, as the view reports them.
    void drag(QPointF from, QPointF to, Qt::KeyboardModifiers modifiers = {}, int clickCount = 1) {
        gesture->begin(from, modifiers);
        gesture->update(to, modifiers);
        gesture->end(to, modifiers, clickCount);
        // Checked after each drag, so a release that leaves a state behind fails in whichever test
        // caused it.
        EXPECT_TRUE(std::holds_alternative<CanvasInteraction::None>(gesture->state()));
    }

    QString lastUndoName() const {
        // An empty history gives an empty name, which lets a case compare against "no undo step"
        // without a separate check.
        return document->undoStack().isEmpty() ? QString() : document->undoStack().last().name;
    }

    std::unique_ptr<CanvasGesture> gesture;
};

TEST_F(CanvasGestureTest, MovesOnlyPastTwoPoints) {
    struct Case {
        QPointF offset;
        bool moves;
    };
    // The threshold is the straight-line distance and exclusive: (1.2, 1.6) is 2 points long and
    // does not move the element, while (1.5, 1.5) is about 2.12 long and does.
    for (const Case& c :
         {Case{{2, 0}, false}, Case{{1.2, 1.6}, false}, Case{{1.5, 1.5}, true}, Case{{0, -30}, true}}) {
        const QUuid id = addRect();
        document->clearHistory();
        drag({100, 100}, QPointF(100, 100) + c.offset);
        EXPECT_EQ(document->selectedIDs(), QSet<QUuid>{id}) << "the press selects";
        EXPECT_EQ(get(id).position != QPointF(100, 100), c.moves) << c.offset.x() << "," << c.offset.y();
        EXPECT_EQ(lastUndoName(), c.moves ? QStringLiteral("Move") : QString());
        // Without this the next rectangle would lie on top of the last one at the same place.
        document->setElements({});
    }
}

TEST_F(CanvasGestureTest, LockedElementIsNeverMoved) {
    const QUuid id = addRect({100, 100}, {80, 60}, [](CanvasElement& e) { e.isLocked = true; });
    // Adding the rectangle leaves history of its own; clearing it makes the undo check below speak
    // for the drag alone.
    document->clearHistory();
    drag({100, 100}, {160, 100});
    EXPECT_EQ(get(id).position, QPointF(100, 100));
    EXPECT_FALSE(document->canUndo());
}

TEST_F(CanvasGestureTest, DrawnShapeNeedsMoreThanThreePointsOnAnAxis) {
    struct Case {
        EditorTool tool;
        QPointF offset;
        bool adds;
    };
    // One axis past 3 points is enough for a rectangle, so (3.5, 0) adds one and (3, 3) does not.
    // A highlight ignores the height, so (3, 200) adds nothing although the pointer travelled far.
    const Case cases[] = {
        {EditorTool::rectangle, {3, 3}, false},   {EditorTool::rectangle, {3.5, 0}, true},
        {EditorTool::rectangle, {-3, 3.5}, true}, {EditorTool::arrow, {0, 0}, false},
        {EditorTool::highlight, {3, 200}, false}, {EditorTool::highlight, {3.5, 200}, true},
    };
    for (const Case& c : cases) {
        document->setElements({});
        document->setTool(c.tool);
        // This rectangle stands well away from the drag and starts selected, which shows both
        // outcomes: a new shape takes the selection over, and a draw that is too short clears it.
        const QUuid other = addRect({1000, 600}, {40, 40});
        document->selectOnly(other);
        drag({300, 300}, QPointF(300, 300) + c.offset);
        EXPECT_EQ(document->elements().size(), c.adds ? 2 : 1) << editorToolTitle(c.tool).toStdString();
        if (c.adds) {
            EXPECT_TRUE(lastUndoName().startsWith(QStringLiteral("Add ")));
            EXPECT_EQ(document->selectedIDs(), QSet<QUuid>{document->elements().last().id});
        } else {
            EXPECT_TRUE(document->selectedIDs().isEmpty()) << "a click clears the selection";
        }
    }
}

TEST_F(CanvasGestureTest, HighlightIsALevelBarAtThePressHeight) {
    document->setTool(EditorTool::highlight);
    gesture->begin({300, 300}, {});
    gesture->update({380, 420}, {});
    // The pointer looks into the gesture's current state, so it is read before the release
    // replaces that state.
    const auto* freehand = std::get_if<CanvasInteraction::Freehand>(&gesture->state());
    ASSERT_NE(freehand, nullptr);
    // The pointer fell from 300 to 420, but the second point keeps the height of the press and
    // takes only the new x.
    EXPECT_EQ(freehand->points, (QList<QPointF>{{300, 300}, {380, 300}}));
    gesture->end({380, 420}, {}, 1);
    EXPECT_EQ(lastUndoName(), QStringLiteral("Add Highlight"));
    // The pointer dropped 120 points, so a height under 100 shows that the drop did not reach the
    // finished element.
    EXPECT_LT(document->elements().last().bounds().height(), 100);
}

TEST_F(CanvasGestureTest, ShiftConstrainsDrawingAndRotation) {
    struct PointCase {
        EditorTool tool;
        QPointF current;
        QPointF expected;
    };
    // Arrows and lines turn to the nearest step and keep their length: (10, 1) is about 5.7
    // degrees, so it becomes level and about 10.05 long. Rectangles and ellipses take the longer
    // side for both axes and keep the signs, so (10, -4) becomes (10, -10).
    const PointCase points[] = {
        {EditorTool::arrow, {10, 1}, {std::hypot(10, 1), 0}},
        {EditorTool::line, {0, -5}, {0, -5}},
        {EditorTool::rectangle, {10, -4}, {10, -10}},
        {EditorTool::ellipse, {-3, 7}, {-7, 7}},
    };
    for (const PointCase& c : points) {
        const QPointF p = constrainedDrawPoint(c.tool, {0, 0}, c.current);
        EXPECT_NEAR(p.x(), c.expected.x(), 1e-9);
        EXPECT_NEAR(p.y(), c.expected.y(), 1e-9);
    }
    // The nearest multiple of 15 wins, and halfway values go away from zero: 22.5 gives 30 and
    // -22.5 gives -30, while 22 still gives 15.
    for (const auto& [degrees, expected] : {std::pair{22.0, 15.0}, {22.5, 30.0}, {-22.5, -30.0}, {7.4, 0.0}})
        EXPECT_EQ(rotationStep(degrees), expected) << degrees;

    document->setTool(EditorTool::rectangle);
    // The same rule through the gesture: a drag of 40 by 20 makes a square of 40.
    drag({300, 300}, {340, 320}, Qt::ShiftModifier);
    EXPECT_EQ(document->elements().last().size, QSizeF(40, 40));
}

TEST_F(CanvasGestureTest, ShiftRotationByTheHandleSnapsToFifteenDegrees) {
    const QUuid id = addRect({200, 200}, {100, 100}, [](CanvasElement& e) { e.rotation = 10 * M_PI / 180; });
    document->selectOnly(id);
    // Just outside the top-right corner, inside its rotation zone.
    const QPointF corner = get(id).canvasPoint({100, 0});
    // The centre lies about 70.7 points from the corner, so a quarter of that puts the press some
    // 17.7 points outside, past the reach of the resize handle.
    const QPointF press = corner + (corner - QPointF(200, 200)) * 0.25;
    ASSERT_EQ(gesture->handleHit(press)->handle.type, CanvasHandle::Type::rotate);
    // Shift snaps the resulting angle, not the amount turned. The rectangle starts at 10 degrees
    // and 12 more make 22, which rounds to 15; snapping the turn itself would have ended at 25.
    const double turn = 12 * M_PI / 180;
    const QPointF d = press - QPointF(200, 200);
    // Turns the press point by 12 degrees about the centre, so the pointer keeps its distance and
    // the drag is a pure rotation.
    const QPointF turned(200 + d.x() * std::cos(turn) - d.y() * std::sin(turn),
                         200 + d.x() * std::sin(turn) + d.y() * std::cos(turn));
    drag(press, turned, Qt::ShiftModifier);
    EXPECT_NEAR(get(id).rotation * 180 / M_PI, 15, 1e-9);
    EXPECT_EQ(lastUndoName(), QStringLiteral("Rotate"));
}

TEST_F(CanvasGestureTest, ResizeKeepsTheOppositeHandleAndTheMinimum) {
    const CanvasElement image(QUuid::createUuid(), CanvasElementKind::ofImage(greyPicture(100, 50)), {0, 0},
                              {100, 50});
    const CanvasElement rect(QUuid::createUuid(), CanvasElementKind::of(Type::rectangle), {0, 0}, {100, 50});
    // This picture is already narrower than the 14 point minimum, which is what the last two cases
    // are about.
    const CanvasElement small(QUuid::createUuid(), CanvasElementKind::ofImage(greyPicture(10, 40)), {0, 0},
                              {10, 40});
    struct Case {
        const CanvasElement* element;
        ResizeHandleKind kind;
        QPointF delta;
        QSizeF expected;
    };
    // Pictures keep their proportions, so pulling the right side by 20 also raises the height from
    // 50 to 60. Rectangles change one axis and stop at 14. The small picture cannot shrink further
    // and stays 10 by 40; pulled by (10, 0) it grows by 1.5, the mean of its x factor 2 and its y
    // factor 1.
    const Case cases[] = {
        {&image, ResizeHandleKind::right, {20, 0}, {120, 60}},
        {&image, ResizeHandleKind::bottomRight, {20, 10}, {120, 60}},
        {&rect, ResizeHandleKind::top, {0, -30}, {100, 80}},
        {&rect, ResizeHandleKind::top, {0, 200}, {100, 14}},
        {&rect, ResizeHandleKind::left, {500, 9}, {14, 50}},
        {&small, ResizeHandleKind::topLeft, {5, 5}, {10, 40}},
        {&small, ResizeHandleKind::bottomRight, {10, 0}, {15, 60}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(resizedSize(*c.element, c.kind, c.delta), c.expected) << int(c.kind);
    // Anchors are in units of the frame, from (0, 0) at the top left to (1, 1) at the bottom
    // right. A corner is held by the opposite corner and a side by the middle of the opposite
    // side.
    EXPECT_EQ(resizeAnchor(ResizeHandleKind::topLeft), QPointF(1, 1));
    EXPECT_EQ(resizeAnchor(ResizeHandleKind::right), QPointF(0, 0.5));
    EXPECT_EQ(resizeAnchor(ResizeHandleKind::bottom), QPointF(0.5, 0));

    CanvasElement text(QUuid::createUuid(), CanvasElementKind::ofText("x"), {0, 0}, {100, 40});
    // Dragging the left handle 500 points to the right would give a negative width, so the result
    // is the minimum, which depends on the font size.
    for (const auto& [fontSize, minimum] : {std::pair{10.0, 38.0}, {42.0, 70.4}}) {
        text.fontSize = fontSize;
        EXPECT_NEAR(draggedTextWidth(text, ResizeHandleKind::left, 500), minimum, 1e-9);
    }
    // The font size is still 42 from the loop. A width of 100 + 30 is above the minimum of 70.4,
    // so it passes unchanged.
    EXPECT_EQ(draggedTextWidth(text, ResizeHandleKind::right, 30), 130);
}

TEST_F(CanvasGestureTest, CornerDragResizesAboutTheOppositeCorner) {
    const QUuid id = addRect({100, 100}, {80, 60});
    document->selectOnly(id);
    document->clearHistory();
    // The frame runs from (60, 70) to (140, 130), so the press is exactly on the bottom right
    // corner.
    gesture->begin({140, 130}, {});
    gesture->update({160, 140}, {});
    // The document already holds the new size before the release. The drag of (20, 10) is added in
    // full, and the top left corner stays at (60, 70).
    EXPECT_EQ(get(id).size, QSizeF(100, 70));
    EXPECT_EQ(get(id).bounds().topLeft(), QPointF(60, 70));
    EXPECT_EQ(CanvasReadout::shared().liveSize(), QSizeF(100, 70));
    gesture->end({160, 140}, {}, 1);
    EXPECT_EQ(lastUndoName(), QStringLiteral("Resize"));
    EXPECT_FALSE(CanvasReadout::shared().liveSize()) << "the release clears the live size";
    EXPECT_LT(document->settings().size.width(), 1280) << "the release trims the canvas";
    // One undo has to bring back the size from before the press, not that of some step in between.
    document->undo();
    EXPECT_EQ(get(id).size, QSizeF(80, 60));
}

TEST_F(CanvasGestureTest, PictureHandlesYieldToDrawingTools) {
    const QUuid id = document->addImage(greyPicture(200, 100), QPointF(400, 300));
    document->selectOnly(id);
    const QPointF corner = get(id).canvasPoint({0, 0});
    document->setTool(EditorTool::arrow);
    // The picture is selected and the press is on its corner, yet a drawing tool is active, so the
    // drag must draw an arrow and leave the picture's handle alone.
    drag(corner, corner + QPointF(60, 40));
    EXPECT_EQ(document->elements().last().type(), Type::arrow);
    document->setTool(EditorTool::select);
    // The new arrow took the selection, so the picture has to be selected again before its handles
    // can be pressed.
    document->selectOnly(id);
    const QSizeF before = get(id).size;
    drag(corner, corner - QPointF(20, 10));
    EXPECT_GT(get(id).size.width(), before.width());
    EXPECT_EQ(lastUndoName(), QStringLiteral("Resize"));
}

TEST_F(CanvasGestureTest, EveryHandleNamesItsUndoStep) {
    const std::pair<CanvasHandle, const char*> names[] = {
        {CanvasHandle::resize(ResizeHandleKind::left), "Resize"},
        {CanvasHandle::rotate(ResizeHandleKind::topRight), "Rotate"},
        {CanvasHandle::textWidth(ResizeHandleKind::right), "Resize Text"},
        {CanvasHandle::of(CanvasHandle::Type::textScale), "Scale Text"},
        {CanvasHandle::of(CanvasHandle::Type::startPoint), "Move Endpoint"},
        {CanvasHandle::of(CanvasHandle::Type::endPoint), "Move Endpoint"},
        {CanvasHandle::of(CanvasHandle::Type::curve), "Bend Arrow"},
        {CanvasHandle::of(CanvasHandle::Type::calloutTail), "Move Callout Tail"},
    };
    for (const auto& [handle, name] : names)
        EXPECT_EQ(handleUndoName(handle), QString::fromUtf8(name));

    // A handle pressed and released in place still leaves its step.
    const QUuid id = addRect();
    document->selectOnly(id);
    document->clearHistory();
    // (140, 100) is the middle of the right side of the default rectangle, so the press takes a
    // resize handle. Unlike a short press on the body, which leaves the history empty, this
    // records a step.
    drag({140, 100}, {140, 100});
    EXPECT_EQ(lastUndoName(), QStringLiteral("Resize"));
    EXPECT_EQ(document->undoStack().size(), 1);
}

TEST_F(CanvasGestureTest, OptionDragMovesCopiesInOneUndoStep) {
    const QUuid id = addRect();
    document->selectOnly(id);
    document->clearHistory();
    // The original must stay at 100 while the copy ends at 150. Making the copy and moving it
    // share one step, so a single undo removes the copy altogether.
    drag({100, 100}, {150, 100}, Qt::AltModifier);
    ASSERT_EQ(document->elements().size(), 2);
    EXPECT_EQ(get(id).position, QPointF(100, 100));
    EXPECT_EQ(document->elements().last().position, QPointF(150, 100));
    EXPECT_EQ(document->undoStack().size(), 1);
    document->undo();
    EXPECT_EQ(document->elements().size(), 1);
}

TEST_F(CanvasGestureTest, DraggingSeveralElementsAnnouncesEachStepOnce) {
    const QUuid a = addRect({100, 100});
    const QUuid b = addRect({300, 100});
    document->setSelectedIDs({a, b});
    gesture->begin({100, 100}, {});
    // Listening starts after the press, so signals from the press itself are not counted. Two
    // updates must give two signals although two elements move; one per element would give four.
    QSignalSpy changes(document.get(), &CanvasDocument::elementsChanged);
    gesture->update({140, 120}, {});
    gesture->update({170, 150}, {});
    EXPECT_EQ(changes.count(), 2);
    gesture->end({170, 150}, {}, 1);
    // Compares the two offsets instead of fixed positions, so the check holds even where snapping
    // shifts the selection as a whole.
    EXPECT_EQ(get(b).position - QPointF(300, 100), get(a).position - QPointF(100, 100));
}

TEST_F(CanvasGestureTest, MarqueeWidensToGroupsAndShiftAdds) {
    const QUuid group = QUuid::createUuid();
    const QUuid a = addRect({100, 100}, {40, 40}, [&](CanvasElement& e) { e.groupID = group; });
    const QUuid b = addRect({600, 600}, {40, 40}, [&](CanvasElement& e) { e.groupID = group; });
    const QUuid c = addRect({400, 100}, {40, 40});
    const QUuid hidden = addRect({300, 100}, {40, 40}, [](CanvasElement& e) { e.isHidden = true; });
    // The marquee reaches only the first rectangle; the one at (600, 600) is selected because it
    // shares its group.
    drag({50, 50}, {150, 150});
    EXPECT_EQ(document->selectedIDs(), (QSet<QUuid>{a, b}));
    // This marquee also spans the hidden rectangle at x = 300, which must be left out while the
    // one at x = 400 joins the group.
    drag({250, 50}, {450, 150}, Qt::ShiftModifier);
    EXPECT_EQ(document->selectedIDs(), (QSet<QUuid>{a, b, c}));
    EXPECT_FALSE(document->selectedIDs().contains(hidden));
    // Without Shift the same marquee replaces the selection, so the group drops out.
    drag({250, 50}, {450, 150});
    EXPECT_EQ(document->selectedIDs(), QSet<QUuid>{c});
}

TEST_F(CanvasGestureTest, SecondClickOnTextStartsEditing) {
    const QUuid id = add(CanvasElementKind::ofText("note"), {300, 300}, {120, 50});
    drag({300, 300}, {300, 300});
    EXPECT_FALSE(document->editingTextID());
    // The pointer slips by one point, which is under the move threshold, so this is still a click.
    // The click count is 1 both times, so editing does not depend on a double click.
    drag({300, 300}, {301, 300});
    EXPECT_EQ(document->editingTextID(), id);
}

TEST_F(CanvasGestureTest, PlacementClickOnlyDeselectsAnnotations) {
    const QUuid image = document->addImage(greyPicture(100, 100), QPointF(700, 500));
    const QUuid arrow = add(CanvasElementKind::ofArrow({0, 0}, {1, 1}), {100, 600}, {40, 40});
    struct Case {
        EditorTool tool;
        QSet<QUuid> selection;
        bool deselects;
    };
    // The click deselects when a placing tool is active and the selection holds an annotation,
    // even together with a picture. A selected picture alone does not stop text from being placed,
    // and a rectangle is drawn, not placed.
    const Case cases[] = {
        {EditorTool::text, {image}, false},
        {EditorTool::text, {arrow}, true},
        {EditorTool::counter, {image, arrow}, true},
        {EditorTool::rectangle, {arrow}, false},
        {EditorTool::emoji, {}, false},
    };
    for (const Case& c : cases) {
        document->setTool(c.tool);
        document->setSelectedIDs(c.selection);
        EXPECT_EQ(placementClickDeselects(*document), c.deselects) << editorToolTitle(c.tool).toStdString();
    }

    document->setTool(EditorTool::counter);
    document->setSelectedIDs({arrow});
    const qsizetype before = document->elements().size();
    // The first click is used up by clearing the selection and adds nothing; the second, with
    // nothing selected, places the counter.
    drag({300, 300}, {300, 300});
    EXPECT_EQ(document->elements().size(), before);
    EXPECT_TRUE(document->selectedIDs().isEmpty());
    drag({300, 300}, {300, 300});
    EXPECT_EQ(document->elements().size(), before + 1);
    EXPECT_EQ(lastUndoName(), QStringLiteral("Add Step"));
}

TEST(CanvasInteractionTest, OnlyEditingStatesCountAsEdits) {
    using namespace CanvasInteraction;
    // A press that has not moved yet, a marquee and the idle state leave the elements as they are,
    // so they must not be taken for edits.
    EXPECT_FALSE(editsElement(Pressed{}));
    EXPECT_FALSE(editsElement(Marquee{}));
    EXPECT_FALSE(editsElement(None{}));
    EXPECT_TRUE(editsElement(Moving{}));
    EXPECT_TRUE(editsElement(Bending{}));
}

} // namespace

namespace {

TEST(HandleDragMathTest, TextScaleAndBendStayInTheirLimits) {
    CanvasElement text(QUuid::createUuid(), CanvasElementKind::ofText("x"), {0, 0}, {100, 40});
    text.fontSize = 30;
    text.textWrapWidth = 100;
    struct Case {
        QPointF delta;
        double fontSize;
        double wrapWidth;
    };
    // Shrinking stops where the shorter side reaches 14; growing stops at 400 points.
    for (const Case& c :
         {Case{{100, 40}, 60, 200}, Case{{-500, -500}, 10.5, 38}, Case{{5000, 5000}, 400, 1333.33}}) {
        // For a 100 by 40 text at font size 30, a delta of (100, 40) doubles both values.
        // Shrinking stops at 14 / 40 = 0.35, which gives a font size of 10.5; the wrap width would
        // be 35 but is held at 38. Growing stops at 400 / 30, which widens 100 to 1333.33.
        const std::optional<TextScale> scale = draggedTextScale(text, c.delta);
        ASSERT_TRUE(scale);
        EXPECT_NEAR(scale->fontSize, c.fontSize, 1e-9);
        EXPECT_NEAR(*scale->wrapWidth, c.wrapWidth, 0.01);
    }
    // A frame without width has no proportion to scale by, so the result is empty instead of a
    // division by zero.
    text.size = {0, 40};
    EXPECT_FALSE(draggedTextScale(text, {10, 10}));

    // Bends go to the nearest 0.05, with halves away from zero, and end at 1: 0.124 gives 0.1,
    // 0.125 gives 0.15 and 1.3 gives 1.
    for (const auto& [bend, expected] : {std::pair{0.124, 0.1}, {0.125, 0.15}, {-0.125, -0.15}, {1.3, 1.0}})
        EXPECT_NEAR(bendStep(bend), expected, 1e-9) << bend;
}

} // namespace

TEST_F(CanvasGestureTest, EndpointDragWithShiftTurnsInFifteenDegreeSteps) {
    const QUuid id = add(CanvasElementKind::ofLine({0, 0}, {1, 1}), {300, 300}, {100, 100});
    document->selectOnly(id);
    // The line runs from (250, 250) to (350, 350). The new pointer position is 200 right of the
    // fixed start and 12 below it, about 3.4 degrees, which rounds to 0.
    drag({350, 350}, {450, 262}, Qt::ShiftModifier);
    const CanvasElement line = get(id);
    const QPointF end = line.canvasPointOfUnit(line.kind.end);
    EXPECT_NEAR(line.canvasPointOfUnit(line.kind.start).x(), 250, 1e-6) << "the other end stays";
    EXPECT_NEAR(end.y(), 250, 1e-6) << "-5 degrees rounds to level";
    // Snapping changes the direction and keeps the distance from the start, so the end lands about
    // 200.36 points to the right.
    EXPECT_NEAR(end.x(), 250 + std::hypot(200, 12), 1e-6);
    EXPECT_GE(line.size.height(), 8) << "a level line keeps a frame 8 high";
    EXPECT_EQ(lastUndoName(), QStringLiteral("Move Endpoint"));
}

TEST_F(CanvasGestureTest, CalloutTailSnapsOntoAnEdgeWhileDraggedAndTiesToItsHost) {
    const QUuid host = add(CanvasElementKind::ofImage(greyPicture(200, 100)), {500, 300}, {200, 100});
    const QUuid note = add(CanvasElementKind::ofText(QStringLiteral("Look")), {200, 100}, {120, 40},
                           [](CanvasElement& e) { e.calloutTarget = QPointF(300, 200); });
    document->selectOnly(note);
    // The press is on the callout's target point, where its tail is picked up.
    gesture->begin({300, 200}, {});
    // Three points inside the host's left edge: the tail lands on the edge, which lights up.
    gesture->update({403, 300}, {});
    EXPECT_EQ(get(note).calloutTarget, std::optional<QPointF>(QPointF(400, 300)));
    ASSERT_TRUE(document->activeSnapTarget().has_value());
    EXPECT_EQ(document->activeSnapTarget()->hostID, host);
    EXPECT_EQ(document->activeSnapTarget()->edge, ResizeHandleKind::left);
    gesture->end({403, 300}, {}, 1);
    EXPECT_FALSE(document->activeSnapTarget().has_value()) << "the highlight goes with the release";
    // The release reports x = 403 again, but the tail must keep the snapped 400 and not jump back
    // to the pointer.
    EXPECT_EQ(get(note).calloutTarget, std::optional<QPointF>(QPointF(400, 300)));
    EXPECT_EQ(lastUndoName(), QStringLiteral("Move Callout Tail"));
}

namespace {

// Dragging a magnifier's source handle shows the move while the button is down and commits it at
// the release; a picture that is locked, hidden or covered gives way to the one it was on.
TEST_F(CanvasGestureTest, MagnifierSourceDragsOnlyOntoFreePictures) {
    const QUuid left = document->addImage(greyPicture(200, 200), QPointF(150, 150));
    const QUuid right = document->addImage(greyPicture(200, 200), QPointF(450, 150));
    const QUuid locked = document->addImage(greyPicture(200, 200), QPointF(150, 450));
    document->updateElement(locked, [](CanvasElement& e) { e.isLocked = true; });
    const std::optional<QUuid> lens = document->addMagnifier(left, {130, 130}, {170, 170});
    ASSERT_TRUE(lens);
    document->selectOnly(*lens);
    // The source is the centre of the enlarged area from (130, 130) to (170, 170), so it lies at
    // about (150, 150).
    const QPointF source = CanvasGesture::magnifierSourcePoint(*gesture->selectedMagnifierSource());
    EXPECT_NEAR(source.x(), 150, 1);
    // The handle answers up to 13 points from its centre and no longer at 14.
    EXPECT_TRUE(gesture->magnifierSourceHandleHit(source + QPointF(13, 0)));
    EXPECT_FALSE(gesture->magnifierSourceHandleHit(source + QPointF(14, 0)));

    struct Case {
        QPointF to;
        QUuid host;
    };
    // The order matters: the first case carries the source to the right picture, and the second
    // aims at the locked one, so it has to stay with the right picture and not return to the left.
    for (const Case& c : {Case{{450, 150}, right}, Case{{150, 450}, right}}) {
        document->clearHistory();
        const QPointF from = CanvasGesture::magnifierSourcePoint(*gesture->selectedMagnifierSource());
        const std::optional<QUuid> hostBefore = get(*lens).anchoredTo;
        gesture->begin(from, {});
        gesture->update(c.to, {});
        ASSERT_TRUE(std::holds_alternative<CanvasInteraction::MagnifierSource>(gesture->state()));
        // The preview lives in the gesture's displayed elements, while the document still holds
        // the old anchor; a view that draws the document's own list would miss the move.
        const CanvasElement* shown = findElement(gesture->displayedElements(), *lens);
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->anchoredTo, std::optional<QUuid>(c.host)) << "the preview";
        EXPECT_EQ(get(*lens).anchoredTo, hostBefore) << "the document waits for the release";
        gesture->end(c.to, {}, 1);
        EXPECT_EQ(get(*lens).anchoredTo, std::optional<QUuid>(c.host)) << "the commit";
        EXPECT_EQ(lastUndoName(), QStringLiteral("Move Magnifier Source"));
    }
}

// The handle's keyboard actions move the source one canvas point whatever the zoom, one step each,
// re-anchoring on the picture the source lands on; a locked magnifier offers no source to move.
TEST_F(CanvasGestureTest, NudgingTheMagnifierSourceMovesItAPoint) {
    const QUuid left = document->addImage(greyPicture(200, 200), QPointF(150, 150));
    const QUuid right = document->addImage(greyPicture(200, 200), QPointF(350, 150));
    // The source centre is (247, 147), three points left of the seam at x = 250 where the right
    // picture begins.
    const std::optional<QUuid> lens = document->addMagnifier(left, {245, 145}, {249, 149});
    ASSERT_TRUE(lens);
    document->selectOnly(*lens);
    const auto source = [&] {
        return CanvasGesture::magnifierSourcePoint(*gesture->selectedMagnifierSource());
    };
    // A step measured in screen points would come out as 10 canvas points at zoom 0.1; it has to
    // be 1 at all three zooms.
    for (const double zoom : {0.1, 1.0, 3.0}) {
        document->setZoom(zoom);
        document->clearHistory();
        const QPointF before = source();
        gesture->nudgeMagnifierSource(0, -1);
        EXPECT_NEAR(source().x(), before.x(), 1e-6) << zoom;
        EXPECT_NEAR(source().y(), before.y() - 1, 1e-6) << zoom;
        EXPECT_EQ(lastUndoName(), QStringLiteral("Move Magnifier Source"));
        EXPECT_EQ(document->undoStack().size(), 1);
    }
    // Across the seam between the two pictures: the lens now enlarges the right one.
    for (int step = 0; step < 12 && get(*lens).anchoredTo == std::optional<QUuid>(left); ++step)
        gesture->nudgeMagnifierSource(1, 0);
    // The limit of 12 steps leaves room for the three points to the seam and makes a source that
    // never crosses fail here instead of looping forever.
    EXPECT_EQ(get(*lens).anchoredTo, std::optional<QUuid>(right));

    document->updateElement(*lens, [](CanvasElement& e) { e.isLocked = true; });
    // The whole element is compared, so a nudge that changed anything about the locked magnifier
    // would show.
    const CanvasElement locked = get(*lens);
    gesture->nudgeMagnifierSource(1, 0);
    EXPECT_EQ(get(*lens), locked);
}

// Snapping onto a new set of guides is felt once; leaving them is not.
TEST_F(CanvasGestureTest, AlignmentCueOnNewGuidesOnly) {
    addRect({100, 100}, {80, 60});
    addRect({400, 300}, {80, 60});
    // The count is shared by the whole process, so the test compares it with its value at the
    // start.
    const int before = MotionCues::alignmentHapticCount();
    gesture->begin({400, 300}, {});
    // At y = 102 the dragged centre is two points off the other rectangle's centre line at 100,
    // close enough to snap.
    gesture->update({463, 102}, {});
    EXPECT_FALSE(document->activeGuides().isEmpty());
    // Still held by the guides from the move before, so no second cue; the next move to y = 250
    // leaves them in silence.
    gesture->update({471, 101}, {});
    gesture->update({480, 250}, {});
    gesture->end({480, 250}, {}, 1);
    EXPECT_EQ(MotionCues::alignmentHapticCount(), before + 1);
}

// The secret's ink in a 1200 × 600 screenshot stand-in: red bars, which no redaction leaves as
// they are (a blur or pixelation mixes them with the white between them, a block is black).
const QColor secretInk(200, 30, 30);

// Bars 16 pixels wide alternate with white gaps of the same width. The last bar is cut at the edge
// of the secret, so no ink lies outside the area a redaction has to cover.
QImage pictureWithSecret(const QRect& secret) {
    QImage image(1200, 600, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(236, 240, 244));
    QPainter painter(&image);
    painter.fillRect(secret, Qt::white);
    for (int x = secret.left(); x <= secret.right(); x += 32)
        painter.fillRect(QRect(x, secret.top(), 16, secret.height()).intersected(secret), secretInk);
    return image;
}

// All three channels must lie within 12 of the ink. An even mix of ink and white has a green of
// about 142 against 30, so blurred or pixelated bars do not count.
bool isSecretInk(const QColor& c) {
    return std::max({std::abs(c.red() - secretInk.red()), std::abs(c.green() - secretInk.green()),
                     std::abs(c.blue() - secretInk.blue())}) <= 12;
}

// The steps: a pixelation drawn from the canvas beside a picture onto its secret line stays
// over the line through the second paste's tidy-up, a drag, Tidy Up, a layout and a resize of the
// picture, and after the canvas file is read back; in its frame and in the exported canvas.
TEST_F(CanvasGestureTest, ARedactionDrawnFromBesideAPictureKeepsItsSecretHidden) {
    const QRect secretPixels(120, 280, 640, 40);
    // The same area as fractions of the picture, so it can be found again after the picture has
    // been scaled or moved.
    const QRectF secret(0.1, 280.0 / 600, 640.0 / 1200, 40.0 / 600); // unit rectangle of the picture
    const QUuid picture = document->addImageAndFit(pictureWithSecret(secretPixels));
    document->setTool(EditorTool::blur);
    document->setRedactionMode(RedactionMode::pixelate);
    const CanvasElement placed = get(picture);
    // The drag starts 30 points left of the picture and 8 above the secret, and ends 8 points past
    // its bottom right corner, so the frame covers the secret with a margin.
    const QPointF from(placed.bounds().left() - 30, placed.canvasPointOfUnit(secret.topLeft()).y() - 8);
    const QPointF to = placed.canvasPointOfUnit(secret.bottomRight()) + QPointF(8, 8);
    ASSERT_FALSE(document->topImage(from, 4)) << "the press is beside the picture";
    drag(from, to);
    const QUuid blur = document->elements().last().id;
    ASSERT_TRUE(get(blur).isKind(Type::blur));

    // Checks the secret in two ways after each step: its corners, taken from the picture to the
    // canvas and into the redaction's own frame, must lie inside that frame, and the rendered
    // canvas must show none of its ink.
    const auto expectHidden = [&](const char* step) {
        SCOPED_TRACE(step);
        const CanvasElement host = get(picture);
        const CanvasElement cover = get(blur);
        const QRectF coverFrame(QPointF(0, 0), cover.size);
        for (const QPointF unit :
             {secret.topLeft(), secret.topRight(), secret.bottomLeft(), secret.bottomRight()})
            EXPECT_TRUE(coverFrame.contains(cover.localPoint(host.canvasPointOfUnit(unit))));
        // The exported canvas against the same canvas without the redaction: of the ink the secret
        // shows bare, none may show.
        QList<CanvasElement> bare = document->elements();
        // Hides the redaction in a copy of the list, so the document under test keeps it.
        bare[*document->indexOfElement(blur)].isHidden = true;
        const QImage shown = renderCanvasImage(document->elements(), document->settings(), 1);
        const QImage original = renderCanvasImage(bare, document->settings(), 1);
        int ink = 0;
        int showing = 0;
        for (int y = 0; y < original.height(); ++y) {
            for (int x = 0; x < original.width(); ++x) {
                // Looks only where the uncovered render shows ink, so the check follows the
                // picture to wherever the last step put it.
                if (isSecretInk(original.pixelColor(x, y))) {
                    ++ink;
                    showing += isSecretInk(shown.pixelColor(x, y)) ? 1 : 0;
                }
            }
        }
        // Guards the next check: if the picture had left the canvas, no ink would show and the
        // test would pass for the wrong reason.
        EXPECT_GT(ink, 200) << "the secret is on the canvas";
        EXPECT_EQ(showing, 0) << "pixels of the secret's ink showing";
    };
    // Makes sure that a step really moved or resized the picture; otherwise the redaction would
    // stay in place without having followed anything.
    const auto expectPictureChanged = [&](const QRectF& before) { EXPECT_NE(get(picture).bounds(), before); };
    expectHidden("drawn");

    QRectF before = get(picture).bounds();
    document->addImageAndFit(greyPicture(800, 500));
    expectPictureChanged(before);
    expectHidden("the second paste's tidy-up");

    // With the redaction tool still active, the next drag would draw another redaction instead of
    // moving the picture.
    document->setTool(EditorTool::select);
    before = get(picture).bounds();
    // The secret ends at about 0.63 across and 0.53 down, so a grip at 0.8 takes hold of the
    // picture and not of the redaction over it.
    const QPointF grip = get(picture).canvasPointOfUnit({0.8, 0.8});
    drag(grip, grip + QPointF(60, 40));
    expectPictureChanged(before);
    expectHidden("the picture dragged");

    before = get(picture).bounds();
    document->tidyUp(true, true);
    expectPictureChanged(before);
    expectHidden("Tidy Up");

    before = get(picture).bounds();
    document->arrange(ImageLayout::column, false, true);
    expectPictureChanged(before);
    expectHidden("a column layout");

    document->selectOnly(picture);
    before = get(picture).bounds();
    const QPointF corner = get(picture).canvasPoint({get(picture).size.width(), get(picture).size.height()});
    // Confirms that the press will take the resize handle; a press on the body would move the
    // picture, and the bounds would change all the same.
    ASSERT_EQ(gesture->handleHit(corner)->handle.type, CanvasHandle::Type::resize);
    drag(corner, corner + QPointF(160, 80));
    expectPictureChanged(before);
    expectHidden("the picture resized");

    // Writes the canvas out and reads it back into the same document. The ids have to survive
    // this, since the checks find both elements by them, and so does whatever makes the redaction
    // follow its picture, which the next layout puts to the test.
    document->applyFile(CanvasFile::fromJsonData(document->canvasFile().jsonData()));
    before = get(picture).bounds();
    document->arrange(ImageLayout::row, false, true);
    expectPictureChanged(before);
    expectHidden("a row layout after the canvas file was read back");
}

} // namespace
