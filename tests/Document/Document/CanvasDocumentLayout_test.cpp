/*
 * Exercises the edits a CanvasDocument makes to its elements, from stacking, deletion and
 * duplication to nudging, alignment, grouping, snapping and shared style changes. Tests place
 * elements directly through the fixture, which leaves the undo stack empty, then set a selection,
 * run commands and read the elements back by id. Followers tied to a host through anchoredTo, and
 * line ends or callout tips tied through attachments, are a recurring concern: a command must move
 * them once and cut ties that no longer hold. Positions are element centres, and the element list
 * runs from back to front.
 */
#include "Document/DocumentFixture.h"

#include <numbers>

namespace {

using Type = CanvasElementKind::Type;

QList<QUuid> order(const CanvasDocument& document) {
    QList<QUuid> ids;
    for (const CanvasElement& e : document.elements()) {
        ids.append(e.id);
    }
    return ids;
}

TEST_F(DocumentTest, BringToFrontAndSendToBack) {
    const QUuid e1 = addRect(), e2 = addRect(), e3 = addRect(), e4 = addRect(), e5 = addRect();
    // The selection is a set without order, so the moved elements take their order from the stack:
    // e1 stays below e3 at both ends.
    document->setSelectedIDs({e1, e3});
    document->bringSelectionToFront();
    EXPECT_EQ(order(*document), (QList<QUuid>{e2, e4, e5, e1, e3}));
    document->sendSelectionToBack();
    EXPECT_EQ(order(*document), (QList<QUuid>{e1, e3, e2, e4, e5}));
    const int steps = int(document->undoStack().size());
    document->sendSelectionToBack();
    EXPECT_EQ(document->undoStack().size(), steps + 1) << "recorded even when already in place";

    document->selectOnly(e5);
    // e5 is already last, so a step up changes nothing and records nothing, unlike
    // sendSelectionToBack above. A step down swaps it with e4.
    document->moveSelectionOneStep(1);
    EXPECT_EQ(document->undoStack().size(), steps + 1) << "the topmost cannot go higher";
    document->moveSelectionOneStep(-1);
    EXPECT_EQ(order(*document), (QList<QUuid>{e1, e3, e2, e5, e4}));
    EXPECT_EQ(document->undoMenuTitle(), QStringLiteral("Undo Send Backward"));
}

TEST_F(DocumentTest, DeleteTakesFollowersAndLooseTies) {
    const QUuid picture = add(CanvasElementKind::ofImage(QImage()), {300, 300}, {400, 300});
    const QUuid mark = add(CanvasElementKind::ofHighlight({{0, 0.5}, {1, 0.5}}), {300, 300}, {40, 20});
    const QUuid deeper = add(CanvasElementKind::of(Type::blur), {300, 300}, {10, 10});
    document->anchorElement(mark, picture);
    // A follower of a follower: hand-made, as loaded files can hold one.
    QList<CanvasElement> elements = document->elements();
    // Index 2 is deeper, the third element added. The values match its place: its 10 x 10 box on
    // the 40 x 20 mark is 10/40 = 0.25 wide and 10/20 = 0.5 high, centred at (0.5, 0.5).
    elements[2].anchoredTo = mark;
    elements[2].anchorCenter = QPointF(0.5, 0.5);
    elements[2].anchorSize = QSizeF(0.25, 0.5);
    document->setElements(elements);
    const QUuid note =
        add(CanvasElementKind::ofText(QStringLiteral("n")), {800, 100}, {40, 20}, [&](CanvasElement& e) {
            e.calloutTarget = QPointF(300, 300);
            e.calloutAttachment = PointAttachment{picture, {0.5, 0.5}};
        });
    document->setEnteredGroupID(QUuid::createUuid());
    document->setEditingTextID(note);
    document->selectOnly(picture);
    // Deletion reaches one level down: mark goes with its host picture, while deeper, which hangs
    // on mark, stays and has its anchor cleared. The callout note survives too, with its tip
    // turned into a free point.
    document->deleteSelection();
    EXPECT_FALSE(document->containsElement(mark));
    ASSERT_TRUE(document->containsElement(deeper));
    EXPECT_FALSE(get(deeper).anchoredTo) << "no dangling host";
    EXPECT_FALSE(get(deeper).anchorCenter);
    EXPECT_FALSE(get(note).calloutAttachment);
    EXPECT_EQ(get(note).calloutTarget, QPointF(300, 300));
    EXPECT_FALSE(document->editingTextID());
    EXPECT_FALSE(document->enteredGroupID());
    document->undo();
    EXPECT_EQ(document->elements().size(), 4);
}

TEST_F(DocumentTest, DuplicateRemapsGroupsAnchorsAndNumbers) {
    const QUuid groupA = QUuid::createUuid();
    const QUuid groupB = QUuid::createUuid();
    const QUuid picture = add(CanvasElementKind::ofImage(QImage()), {300, 300}, {400, 300},
                              [&](CanvasElement& e) { e.groupID = groupA; });
    const QUuid mark = add(CanvasElementKind::ofHighlight({{0, 0.5}, {1, 0.5}}), {300, 300}, {40, 20},
                           [&](CanvasElement& e) {
                               e.groupID = groupA;
                               e.isLocked = true;
                           });
    document->anchorElement(mark, picture);
    const QUuid other = addRect({0, 0}, {10, 10}, [&](CanvasElement& e) { e.groupID = groupB; });
    add(CanvasElementKind::ofCounter(1), {0, 0}, {54, 54});
    const QUuid step2 = add(CanvasElementKind::ofCounter(2), {0, 0}, {54, 54});
    const QUuid step3 = add(CanvasElementKind::ofCounter(3), {0, 0}, {54, 54});
    document->setSelectedIDs({picture, mark, other, step2, step3});
    // Links inside the copied set are redirected to the copies: the mark's copy hangs on the
    // picture's copy, and the two groups become two new ones. Keeping the old group ids would join
    // copies and originals in one group.
    document->duplicateSelection(24, 24);

    const QList<CanvasElement> copies = document->selectedElements();
    ASSERT_EQ(copies.size(), 5);
    const CanvasElement pictureCopy = copies[0];
    const CanvasElement markCopy = copies[1];
    EXPECT_EQ(pictureCopy.position, QPointF(324, 324));
    EXPECT_EQ(markCopy.anchoredTo, pictureCopy.id);
    EXPECT_FALSE(markCopy.isLocked);
    EXPECT_EQ(pictureCopy.groupID, markCopy.groupID);
    EXPECT_NE(pictureCopy.groupID, groupA);
    EXPECT_NE(copies[2].groupID, groupB);
    EXPECT_NE(copies[2].groupID, pictureCopy.groupID);
    // Steps 1 to 3 exist, so numbering goes on after the highest: step 2 is copied as 4 and step 3
    // as 5.
    EXPECT_EQ(copies[3].kind.number, 4);
    EXPECT_EQ(copies[4].kind.number, 5);
    EXPECT_EQ(markCopy.randomSeed, get(mark).randomSeed);

    // The copy follows its copied host.
    document->moveElement(pictureCopy.id, pictureCopy.position, {100, 0});
    EXPECT_EQ(get(markCopy.id).position, markCopy.position + QPointF(100, 0));
}

TEST_F(DocumentTest, ADuplicatedFollowerWithoutItsHostTakesItsOwnPlaceOnTheHost) {
    const QUuid picture = add(CanvasElementKind::ofImage(QImage()), {300, 300}, {400, 300});
    const QUuid mark = add(CanvasElementKind::ofHighlight({{0, 0.5}, {1, 0.5}}), {300, 300}, {40, 20});
    document->anchorElement(mark, picture);
    document->selectOnly(mark);
    // The copy's anchor has to be worked out from its own centre (324, 324): on a picture that
    // starts at (100, 150) this is 224/400 = 0.56 and 174/300 = 0.58. With the original's (0.5,
    // 0.5) it would land on (310, 300) once the host moves.
    document->duplicateSelection(24, 24);
    const CanvasElement copy = document->selectedElements().first();
    EXPECT_EQ(copy.anchoredTo, picture);
    // Moving the host keeps the copy 24 points away from the original instead of snapping onto it.
    document->moveElement(picture, {300, 300}, {10, 0});
    EXPECT_EQ(get(copy.id).position, QPointF(334, 324));
    EXPECT_EQ(get(mark).position, QPointF(310, 300));
}

TEST_F(DocumentTest, TenQuickNudgesFoldIntoOneMove) {
    qint64 clock = 1000;
    document->setClock([&] { return clock; });
    const QUuid a = addRect({100, 100});
    document->selectOnly(a);
    for (int i = 0; i < 10; ++i) {
        document->nudgeSelection(1, 0);
        clock += 100;
    }
    EXPECT_EQ(get(a).position, QPointF(110, 100));
    EXPECT_EQ(document->undoStack().size(), 1);
    EXPECT_EQ(document->undoMenuTitle(), QStringLiteral("Undo Move"));
    // The last nudge ran at 1900 and clock stands at 2000, so this makes the gap 900, long enough
    // to begin a new step; gaps of 100 were folded.
    clock += 800;
    document->nudgeSelection(0, 1);
    EXPECT_EQ(document->undoStack().size(), 2);
    document->recordUndo(QStringLiteral("Other"));
    document->nudgeSelection(0, 1);
    EXPECT_EQ(document->undoStack().size(), 4) << "another step ends the run";
    // Three undos take back the last nudge, then Other, which moved nothing, then the nudge before
    // it: y goes from 102 to 101, stays there, and ends at 100.
    document->undo();
    document->undo();
    document->undo();
    EXPECT_EQ(get(a).position, QPointF(110, 100));
    document->undo();
    EXPECT_EQ(get(a).position, QPointF(100, 100));
}

TEST_F(DocumentTest, NudgesOfManySelectedElementsAreEachOneStepThatUndoesExactly) {
    qint64 clock = 1000;
    document->setClock([&] { return clock; });
    const QUuid still = addRect({50, 50});
    QSet<QUuid> selected;
    for (int i = 0; i < 300; ++i) {
        selected.insert(addRect({100.0 + i, 200}));
    }
    document->setSelectedIDs(selected);
    const QList<CanvasElement> start = document->elements();
    document->nudgeSelection(1, 0);
    // The pause keeps the two nudges from folding, so start and once are separate states in the
    // history.
    clock += 1000;
    const QList<CanvasElement> once = document->elements();
    document->nudgeSelection(0, 1);
    for (qsizetype i = 0; i < start.size(); ++i) {
        const QPointF moved = start[i].id == still ? QPointF() : QPointF(1, 1);
        EXPECT_EQ(document->elements()[i].position, start[i].position + moved) << "element " << i;
    }
    EXPECT_EQ(document->undoStack().size(), 2);
    document->undo();
    EXPECT_EQ(document->elements(), once);
    document->undo();
    EXPECT_EQ(document->elements(), start);
    document->redo();
    EXPECT_EQ(document->elements(), once);
}

TEST_F(DocumentTest, NudgingPastTheEdgeSuggestsGrowingTheCanvas) {
    const QUuid a = addRect({100, 100}, {80, 60});
    addRect({-500, -500}, {80, 60}, [](CanvasElement& e) { e.isHidden = true; });
    document->selectOnly(a);
    // The box is 80 wide around x = 100, so its left edge goes from 60 to -10.
    document->nudgeSelection(-70, 0);
    EXPECT_TRUE(document->showsCanvasExpansionSuggestion());
    document->nudgeSelection(70, 0);
    EXPECT_FALSE(document->showsCanvasExpansionSuggestion()) << "a hidden element outside does not count";

    CanvasSettings settings = document->settings();
    settings.size.setWidth(8000);
    document->setSettings(settings);
    // The left edge is at -10 again, but the width is what would have to grow, and it already
    // stands at 8000.
    document->nudgeSelection(-70, 0);
    EXPECT_FALSE(document->showsCanvasExpansionSuggestion()) << "a side at the largest size cannot grow";
}

TEST_F(DocumentTest, NudgingMovesAFollowerOnceWithItsHost) {
    const QUuid picture = add(CanvasElementKind::ofImage(QImage()), {300, 300}, {400, 300});
    const QUuid mark = add(CanvasElementKind::ofHighlight({{0, 0.5}, {1, 0.5}}), {300, 300}, {40, 20});
    const QUuid alone = add(CanvasElementKind::of(Type::blur), {320, 320}, {20, 20});
    document->anchorElement(mark, picture);
    document->anchorElement(alone, picture);
    document->setSelectedIDs({picture, mark});
    // mark is selected and also follows the selected picture. Moving it for both reasons would put
    // it at 310 instead of 305. alone is not selected and still comes along as a follower.
    document->nudgeSelection(5, 0);
    EXPECT_EQ(get(mark).position, QPointF(305, 300));
    EXPECT_EQ(get(alone).position, QPointF(325, 320));

    document->rotateSelection(90);
    EXPECT_DOUBLE_EQ(get(picture).rotation, std::numbers::pi / 2);
    EXPECT_DOUBLE_EQ(get(mark).rotation, std::numbers::pi / 2) << "turned once, with the host";
    document->setSelectedRotation(0);
    EXPECT_EQ(get(mark).rotation, 0);

    const QPointF before = get(mark).position;
    // Aligned by its own box, 285 to 325 across, the mark would be pulled to the picture's left
    // edge at 105 and lose its place.
    document->align(CanvasDocument::Alignment::left);
    EXPECT_EQ(get(mark).position, before) << "keeps its place on the host";
}

TEST_F(DocumentTest, NudgingADrawingKeepsItsTiesAndLiftsWhatLandsOnAPicture) {
    const QUuid box = addRect({300, 300}, {100, 100});
    // Both ends tied at the box's top middle, (300, 250): one line selected with the box, one not.
    const auto tiedLine = [&](QPointF position) {
        // The line is 100 wide around x = 250, so its end at unit point (1, 0.5) lies at (300,
        // 250), the same spot as the box's unit point (0.5, 0).
        return add(CanvasElementKind::ofLine({0, 0.5}, {1, 0.5}), position, {100, 20}, [&](CanvasElement& e) {
            e.endAttachment = PointAttachment{box, {0.5, 0}};
        });
    };
    const QUuid line = tiedLine({250, 250});
    const QUuid left = tiedLine({250, 250});
    const QUuid note = add(CanvasElementKind::ofText(QStringLiteral("Hi")), {100, 500}, {60, 30},
                           [](CanvasElement& e) { e.calloutTarget = QPointF(100, 100); });
    // Below the picture in the stacking order, beside it until the nudge moves them onto it.
    const QUuid first = add(CanvasElementKind::ofHighlight({{0, 0.5}, {1, 0.5}}), {590, 300}, {10, 10});
    const QUuid second = addRect({590, 320}, {10, 10});
    const QUuid picture = add(CanvasElementKind::ofImage(QImage()), {700, 300}, {200, 200});
    document->setSelectedIDs({box, line, note, first, second});

    // The two small elements at x = 590 reach 595 and the picture starts at 600; 20 points carry
    // their centres to 610, on top of it.
    document->nudgeSelection(20, 0);

    EXPECT_EQ(get(line).position, QPointF(270, 250));
    EXPECT_TRUE(get(line).endAttachment) << "moved together with its host, the tie holds";
    EXPECT_EQ(get(left).canvasPointOfUnit(get(left).kind.end), QPointF(320, 250)) << "follows the box";
    EXPECT_EQ(get(note).calloutTarget, QPointF(120, 100)) << "a free tip moves with its note";
    EXPECT_EQ(get(first).anchoredTo, picture);
    EXPECT_FALSE(get(second).anchoredTo) << "a shape is lifted but follows nothing";
    EXPECT_EQ(order(*document), (QList<QUuid>{box, line, left, note, picture, first, second}))
        << "lifted above the picture in their own order";

    document->selectOnly(line);
    // Going down 20 takes the end to (320, 270) while the box's top middle stays at (320, 250), so
    // the tie no longer describes where the end is.
    document->nudgeSelection(0, 20);
    EXPECT_FALSE(get(line).endAttachment) << "moved away from its host alone, it lets go";
}

TEST_F(DocumentTest, LockToggleAndAlignment) {
    const QUuid a = addRect({300, 300}, {100, 100});
    const QUuid b = addRect({500, 400}, {50, 50}, [](CanvasElement& e) { e.isLocked = true; });
    document->setSelectedIDs({a, b});
    // A mixed selection is locked as a whole; once both elements are locked, the next toggle
    // unlocks them.
    document->toggleLockSelection();
    EXPECT_EQ(document->undoMenuTitle(), QStringLiteral("Undo Lock"));
    EXPECT_TRUE(get(a).isLocked);
    document->toggleLockSelection();
    EXPECT_EQ(document->undoMenuTitle(), QStringLiteral("Undo Unlock"));
    EXPECT_FALSE(get(b).isLocked);

    // With two elements selected the target is their shared extent: left edges at 250 and 475 both
    // end at 250.
    document->align(CanvasDocument::Alignment::left);
    EXPECT_EQ(get(a).bounds().left(), 250);
    EXPECT_EQ(get(b).bounds().left(), 250);
    document->align(CanvasDocument::Alignment::centerY);
    EXPECT_EQ(get(a).position.y(), get(b).position.y());

    document->selectOnly(a);
    // A lone element has no partner to line up with, so the padded canvas area is the target, here
    // with its left edge at 56.
    document->align(CanvasDocument::Alignment::left);
    EXPECT_EQ(get(a).bounds().left(), 56);
    CanvasSettings settings = document->settings();
    settings.size = QSizeF(300, 300);
    // Twice 200 is more than the canvas's 300 and would give a negative size. The area is held at
    // 40 x 40 in the middle instead, (300 - 40) / 2 = 130 from the edges.
    settings.padding = 200;
    document->setSettings(settings);
    EXPECT_EQ(document->paddedCanvasRect(), QRectF(130, 130, 40, 40));

    // A turned element aligns by its outline's box.
    const QUuid turned =
        addRect({600, 600}, {100, 20}, [](CanvasElement& e) { e.rotation = std::numbers::pi / 2; });
    document->selectOnly(turned);
    document->align(CanvasDocument::Alignment::top);
    EXPECT_DOUBLE_EQ(get(turned).bounds().top(), 130);
}

TEST_F(DocumentTest, GroupingAndEnteringAGroup) {
    const QUuid oldGroup = QUuid::createUuid();
    const QUuid a = addRect({0, 0}, {10, 10}, [&](CanvasElement& e) { e.groupID = oldGroup; });
    const QUuid stays = addRect({0, 0}, {10, 10}, [&](CanvasElement& e) { e.groupID = oldGroup; });
    const QUuid b = addRect();
    document->selectOnly(a);
    EXPECT_FALSE(document->canGroup());
    EXPECT_TRUE(document->canUngroup());
    document->setSelectedIDs({a, b});
    document->setEnteredGroupID(oldGroup);
    // An element has one groupID, so joining the new group takes a out of oldGroup and leaves
    // stays there by itself. The entered group is left as well.
    document->groupSelection();
    EXPECT_EQ(get(a).groupID, get(b).groupID);
    EXPECT_NE(get(a).groupID, oldGroup);
    EXPECT_EQ(get(stays).groupID, oldGroup);
    EXPECT_FALSE(document->enteredGroupID());
    EXPECT_EQ(document->selectedIDs(), (QSet<QUuid>{a, b}));

    // Entering the new group picks members one at a time.
    document->enterGroup(*get(a).groupID);
    document->select(b, false);
    EXPECT_EQ(document->selectedIDs(), QSet<QUuid>{b});
    // stays is outside the entered group, so picking it leaves that group. With false as the
    // second argument the pick replaces the selection, and b drops out.
    document->select(stays, false);
    EXPECT_EQ(document->selectedIDs(), QSet<QUuid>{stays});
    EXPECT_FALSE(document->enteredGroupID());

    document->selectOnly(b);
    document->ungroupSelection();
    EXPECT_FALSE(get(a).groupID);
    EXPECT_FALSE(get(b).groupID);
    document->undo();
    EXPECT_EQ(get(a).groupID, get(b).groupID);
}

TEST_F(DocumentTest, SelectSameKind) {
    const QUuid arrow = add(CanvasElementKind::ofArrow({0, 0}, {1, 1}), {0, 0}, {10, 10});
    const QUuid arrow2 = add(CanvasElementKind::ofArrow({0, 0}, {1, 1}), {0, 0}, {10, 10});
    add(CanvasElementKind::ofLine({0, 0}, {1, 1}), {0, 0}, {10, 10});
    const QUuid locked = add(CanvasElementKind::ofArrow({0, 0}, {1, 1}), {0, 0}, {10, 10},
                             [](CanvasElement& e) { e.isLocked = true; });
    document->setSelectedIDs({arrow, locked});
    // Kinds are matched by type, so the line is passed over although its end points equal the
    // arrows'. Locked elements are filtered out, even one that was selected before.
    document->selectSameKind();
    EXPECT_EQ(document->selectedIDs(), (QSet<QUuid>{arrow, arrow2}));
    document->setSelectedIDs({});
    document->selectSameKind();
    EXPECT_TRUE(document->selectedIDs().isEmpty());
}

TEST_F(DocumentTest, MoveSnappingWithGuides) {
    CanvasSettings padded = document->settings();
    // After a move by -45 the box covers 5 to 105, far from a padded edge at 200, which leaves the
    // canvas edge at 0 as the near target.
    padded.padding = 200;
    document->setSettings(padded);
    const QUuid a = addRect({100, 100}, {100, 100});
    // Left edge at 50; a move of -45 lands it 5 points right of the canvas edge.
    auto snapped = document->snapMove({a}, {}, -45, 0);
    EXPECT_EQ(snapped.dx, -50);
    ASSERT_FALSE(snapped.guides.isEmpty());
    EXPECT_EQ(snapped.guides.first().id(), QStringLiteral("v-0"));
    // The reach is 6 points at zoom 1, inclusive: -44 leaves the edge at 6 and snaps, -43.99
    // leaves it at 6.01 and does not.
    EXPECT_EQ(document->snapMove({a}, {}, -44, 0).dx, -50);
    EXPECT_EQ(document->snapMove({a}, {}, -43.99, 0).dx, -43.99);

    document->setZoom(2);
    // The reach shrinks as the zoom grows: at zoom 2 it is 3 points, so an edge at 3 snaps and one
    // at 3.1 does not.
    EXPECT_EQ(document->snapMove({a}, {}, -47, 0).dx, -50);
    EXPECT_EQ(document->snapMove({a}, {}, -46.9, 0).dx, -46.9);
    document->setZoom(0.1);
    EXPECT_EQ(document->snapMove({a}, {}, -25, 0).dx, -50);
    document->setZoom(1);

    // The centre lines up with the canvas middle.
    snapped = document->snapMove({a}, {}, 537, 0);
    EXPECT_EQ(snapped.dx, 540);
    EXPECT_EQ(snapped.guides.first().id(), QStringLiteral("v-640"));

    // Both axes: two guides, the vertical first; another element's edge is a target too.
    const QUuid b = addRect({700, 600}, {100, 100});
    // b covers 650 to 750 across and 550 to 650 down. The moved centre (648, 549) is 2 and 1 short
    // of its left and top edges, so dx becomes 550 and dy 450.
    snapped = document->snapMove({a}, {}, 548, 449);
    ASSERT_EQ(snapped.guides.size(), 2);
    EXPECT_EQ(snapped.guides[0].axis, CanvasGuide::Axis::vertical);
    EXPECT_EQ(snapped.guides[1].axis, CanvasGuide::Axis::horizontal);
    EXPECT_EQ(snapped.dy, 450);
    Q_UNUSED(b);

    // Start positions are where the drag began; hidden elements are no targets.
    QHash<QUuid, QPointF> starts{{a, QPointF(100, 100)}};
    // snapMove returns an offset and leaves positions alone, so the box is still at (100, 100) and
    // this explicit start gives the same result as an empty map.
    EXPECT_EQ(document->snapMove({a}, starts, -45, 0).dx, -50);
    CanvasSettings settings = document->settings();
    settings.snapToGuides = false;
    document->setSettings(settings);
    snapped = document->snapMove({a}, {}, -45, 0);
    EXPECT_EQ(snapped.dx, -45);
    EXPECT_TRUE(snapped.guides.isEmpty());
    // The position is cut towards zero, not rounded down: -0.5 gives 0 and -3.7 gives -3. The
    // second dash in h--3 is the minus sign.
    EXPECT_EQ((CanvasGuide{CanvasGuide::Axis::vertical, -0.5}).id(), QStringLiteral("v-0"));
    EXPECT_EQ((CanvasGuide{CanvasGuide::Axis::horizontal, -3.7}).id(), QStringLiteral("h--3"));
}

TEST_F(DocumentTest, SelectionWideStyleSetters) {
    const QUuid picture = add(CanvasElementKind::ofImage(QImage()), {0, 0}, {400, 300});
    const QUuid emoji = add(CanvasElementKind::ofEmoji(QStringLiteral("🔥")), {0, 0}, {10, 10});
    const QUuid pixelate = add(CanvasElementKind::of(Type::blur), {0, 0}, {10, 10},
                               [](CanvasElement& e) { e.redaction = RedactionMode::pixelate; });
    const QUuid block = add(CanvasElementKind::of(Type::blur), {0, 0}, {10, 10},
                            [](CanvasElement& e) { e.redaction = RedactionMode::block; });
    const QUuid arrow = add(CanvasElementKind::ofArrow({0, 0}, {1, 1}), {100, 100}, {40, 40});
    document->setSelectedIDs({picture, emoji, pixelate, block, arrow});
    const QColor before = get(picture).color;
    // Colour reaches elements that are painted with it. The picture, the emoji and the pixelated
    // area are skipped, while the block redaction is a filled area and changes.
    document->setSelectedColor(Qt::green);
    EXPECT_EQ(get(picture).color, before);
    EXPECT_NE(get(emoji).color, QColor(Qt::green));
    EXPECT_NE(get(pixelate).color, QColor(Qt::green));
    EXPECT_EQ(get(block).color, QColor(Qt::green));
    EXPECT_EQ(get(arrow).color, QColor(Qt::green));

    document->setSelectedIDs({picture});
    // Choosing a border colour also gives the picture a border 1 wide, since a colour without a
    // width would not show. A width of 3 set later is kept.
    document->setSelectedBorderColor(QStringLiteral("#FF8800"));
    EXPECT_EQ(get(picture).borderWidth, 1);
    document->setSelectedValue(&CanvasElement::borderWidth, 3);
    // A colour name is not accepted in place of a # value and falls back to white.
    document->setSelectedBorderColor(QStringLiteral("orange"));
    EXPECT_EQ(get(picture).borderWidth, 3);
    EXPECT_EQ(get(picture).borderColor, QColor(Qt::white));
    document->setSelectedWidthKeepingAspect(200);
    EXPECT_EQ(get(picture).size, QSizeF(200, 150));

    const QUuid note = add(CanvasElementKind::ofText(QStringLiteral("w")), {0, 0}, {40, 20},
                           [](CanvasElement& e) { e.fontSize = 30; });
    const QUuid wide = add(CanvasElementKind::ofText(QStringLiteral("w")), {0, 0}, {300, 20},
                           [](CanvasElement& e) { e.fontSize = 30; });
    const QUuid small = add(CanvasElementKind::ofText(QStringLiteral("w")), {0, 0}, {10, 20},
                            [](CanvasElement& e) { e.fontSize = 10; });
    document->setSelectedIDs({note, wide, small});
    // The current width becomes the wrap width unless it is too narrow for the font: 300 stays, 40
    // rises to 56 at font size 30, and 10 rises to 38 at font size 10.
    document->setSelectedTextWrapping(true);
    EXPECT_EQ(get(note).textWrapWidth, 56);
    EXPECT_EQ(get(wide).textWrapWidth, 300);
    EXPECT_EQ(get(small).textWrapWidth, 38);

    const QUuid rect = addRect({500, 500}, {10, 10});
    const QUuid lockedPicture = add(CanvasElementKind::ofImage(QImage()), {0, 0}, {40, 40},
                                    [](CanvasElement& e) { e.isLocked = true; });
    const QUuid step = add(CanvasElementKind::ofCounter(1), {0, 0}, {54, 54});
    document->setSelectedIDs({rect, arrow, lockedPicture, step});
    // Turning by a step skips the arrow, the locked picture and the counter, while setting an
    // angle below does reach the counter. Degrees go in and radians are stored, so 15 becomes pi /
    // 12.
    document->rotateSelection(15);
    EXPECT_DOUBLE_EQ(get(rect).rotation, std::numbers::pi / 12);
    EXPECT_EQ(get(arrow).rotation, 0);
    EXPECT_EQ(get(lockedPicture).rotation, 0);
    EXPECT_EQ(get(step).rotation, 0);
    document->setSelectedRotation(15);
    EXPECT_DOUBLE_EQ(get(step).rotation, std::numbers::pi / 12);
}

} // namespace
