/*
 * Checks how edits to single elements spread through CanvasDocument: frames and angles, followers
 * that ride on a picture, line ends tied to a box and callout tips tied to a picture. The tests
 * add elements through the fixture, call document operations one after another and read results
 * back by id, so later expectations rest on the state left by earlier steps. Positions are element
 * centres, y grows downwards and stored rotations are in radians. Where a test needs exact line
 * ends, it edits a copy of the element list and writes it back with setElements.
 */
#include "Document/DocumentFixture.h"
#include "Document/ElementFixtures.h"

#include <QSignalSpy>
#include <cmath>
#include <numbers>

namespace {

using Type = CanvasElementKind::Type;

TEST_F(DocumentTest, UpdatingAnUnknownIdChangesNothing) {
    addRect();
    // The spy is created after addRect, so the signal of that insertion can't be counted here.
    QSignalSpy spy(document.get(), &CanvasDocument::elementsChanged);
    document->updateElement(QUuid::createUuid(), [](CanvasElement& e) { e.opacity = 0; });
    EXPECT_EQ(spy.count(), 0);
}

TEST_F(DocumentTest, NamedOperationsOfOneElement) {
    const QUuid note = add(CanvasElementKind::ofText(QStringLiteral("Hi")), {500, 300}, {200, 80});
    document->setCalloutStyle(note, CalloutStyle::bubble);
    // With no target of its own, the note gets one when a style is set: 80 left of its centre (500
    // - 80) and 88 below its bottom edge (300 + 40 + 88).
    EXPECT_EQ(get(note).calloutTarget, QPointF(420, 428));
    EXPECT_EQ(get(note).calloutStyle, CalloutStyle::bubble);
    document->setCalloutStyle(note, std::nullopt);
    EXPECT_EQ(get(note).calloutTarget, QPointF(420, 428)) << "an existing target stays";
    document->removeCalloutTail(note);
    EXPECT_FALSE(get(note).calloutTarget);

    document->setElementCentredPosition(note, QSizeF(1280, 800), 100);
    // The x comes from the canvas width, 1280 / 2, and the y is the last argument unchanged.
    EXPECT_EQ(get(note).position, QPointF(640, 100));
    document->setElementRotationDegrees(note, 90);
    EXPECT_DOUBLE_EQ(get(note).rotation, std::numbers::pi / 2);
    document->resetElementRotation(note);
    EXPECT_EQ(get(note).rotation, 0);

    const QUuid picture = add(CanvasElementKind::ofImage(QImage()), {300, 300}, {400, 200});
    document->setFramePreset(picture, FramePreset::browser);
    // Choosing the browser frame fills in a placeholder address, which the next call replaces.
    EXPECT_EQ(get(picture).frameURL, QStringLiteral("https://example.com"));
    document->setElementFrameURL(picture, QStringLiteral("https://example.org/a"));
    EXPECT_EQ(get(picture).frameURL, QStringLiteral("https://example.org/a"));
    document->setElementRotationDegrees(picture, 30);
    // The picture is turned by 30 degrees first to show that placing it in a rectangle also
    // straightens it. The stored position is the centre of the rectangle: 10 + 100 / 2 = 60 and 20
    // + 50 / 2 = 45.
    document->placeElementInRect(picture, QRectF(10, 20, 100, 50));
    EXPECT_EQ(get(picture).rotation, 0);
    EXPECT_EQ(get(picture).size, QSizeF(100, 50));
    EXPECT_EQ(get(picture).position, QPointF(60, 45));

    document->toggleElementHidden(picture);
    document->toggleElementHidden(picture);
    EXPECT_FALSE(get(picture).isHidden);

    // Named operations check the kind: a picture never turns into a step marker.
    document->setCounterValue(picture, 7);
    EXPECT_TRUE(get(picture).isKind(Type::image));
    const QUuid step = add(CanvasElementKind::ofCounter(1), {0, 0}, {54, 54});
    document->setCounterValue(step, 7);
    EXPECT_EQ(get(step).kind.number, 7);
    document->setFramePreset(step, FramePreset::iPhone);
    EXPECT_EQ(get(step).framePreset, FramePreset::none);
}

TEST_F(DocumentTest, ArrowBendAndFramePreset) {
    const QUuid arrow = add(CanvasElementKind::ofArrow({0, 0.5}, {1, 0.5}), {200, 200}, {200, 20},
                            [](CanvasElement& e) { e.arrowStyle = ArrowStyle::straight; });
    // A bend of 0.02 still counts as straight. The next value exceeds it by 0.001 with the
    // opposite sign, so it is the magnitude that turns a straight arrow into an arc.
    document->setArrowBend(arrow, 0.02);
    EXPECT_EQ(get(arrow).arrowStyle, ArrowStyle::straight);
    document->setArrowBend(arrow, -0.021);
    EXPECT_EQ(get(arrow).arrowStyle, ArrowStyle::arc);

    const QUuid picture = add(CanvasElementKind::ofImage(QImage()), {400, 300}, {700, 400});
    document->setFramePreset(picture, FramePreset::browser);
    // The browser frame adds its height outside the image: the width stays 700, the height grows
    // by about 64.17 and the centre holds. Removing the frame must give the 400 back, or switching
    // presets would stretch the picture step by step.
    EXPECT_NEAR(get(picture).size.width(), 700, 1e-9);
    EXPECT_NEAR(get(picture).size.height(), 464.1666667, 1e-6);
    EXPECT_EQ(get(picture).position, QPointF(400, 300));
    document->setFramePreset(picture, FramePreset::none);
    EXPECT_NEAR(get(picture).size.height(), 400, 1e-9);
    EXPECT_EQ(get(picture).naturalSize, QSizeF(700, 400));
}

TEST_F(DocumentTest, FollowersMoveScaleAndTurnWithTheirHost) {
    const QUuid host = add(CanvasElementKind::ofImage(QImage()), {300, 300}, {400, 200});
    const QUuid mark = add(CanvasElementKind::ofHighlight({{0, 0.5}, {1, 0.5}}), {300, 300}, {40, 20});
    document->anchorElement(mark, host);
    // The anchor record is relative to the host, with (0, 0) at its top left and (1, 1) at its
    // bottom right. The mark sits in the middle, and its size is 40 / 400 by 20 / 200, hence 0.1
    // each way.
    EXPECT_EQ(get(mark).anchorCenter, QPointF(0.5, 0.5));
    EXPECT_EQ(get(mark).anchorSize, QSizeF(0.1, 0.1));
    EXPECT_EQ(get(mark).anchorRotation, 0);

    // The last two arguments name a unit point of the element and the canvas point where it must
    // stay, here the centre. The follower is rebuilt from its fractions: 0.1 of 800 by 0.1 of 400.
    document->resizeElementKeepingAnchor(host, QSizeF(800, 400), {0.5, 0.5}, {300, 300});
    EXPECT_EQ(get(mark).size, QSizeF(80, 40));
    EXPECT_EQ(get(mark).position, QPointF(300, 300));

    document->moveElement(host, {300, 300}, {50, -20});
    EXPECT_EQ(get(mark).position, QPointF(350, 280));

    // A follower at the host's right edge ends below the centre after a quarter turn.
    const QUuid centred = add(CanvasElementKind::ofImage(QImage()), {0, 0}, {400, 200});
    const QUuid edge = add(CanvasElementKind::of(Type::blur), {200, 0}, {20, 20});
    document->anchorElement(edge, centred);
    EXPECT_EQ(get(edge).anchorCenter, QPointF(1, 0.5));
    document->setElementRotationDegrees(centred, 90);
    // The offset (200, 0) from the host's centre turns into (0, 200). The comparison is
    // approximate because the cosine of a quarter turn is not exactly zero in floating point.
    EXPECT_TRUE(near(get(edge).position, {0, 200}));
    EXPECT_DOUBLE_EQ(get(edge).rotation, std::numbers::pi / 2);

    // Only highlights, drawings, blurs and magnifiers follow; nothing follows itself or a flat host.
    const QUuid arrow = add(CanvasElementKind::ofArrow({0, 0}, {1, 1}), {300, 300}, {40, 40});
    document->anchorElement(arrow, host);
    EXPECT_FALSE(get(arrow).anchoredTo);
    document->anchorElement(mark, mark);
    EXPECT_EQ(get(mark).anchoredTo, host);
    // A host of zero width can't give relative positions, as they would be divided by zero. The
    // refused call must leave the earlier anchor in place rather than clear it.
    const QUuid flat = add(CanvasElementKind::ofImage(QImage()), {0, 0}, {0, 100});
    document->anchorElement(edge, flat);
    EXPECT_EQ(get(edge).anchoredTo, centred);

    // Changing only the colour of a follower still refreshes its record.
    QList<CanvasElement> elements = document->elements();
    // The record is made stale on purpose, while the mark still lies at its host's centre. A
    // colour change doesn't move anything, yet it must bring the centre back to 0.5, 0.5.
    elements[*document->indexOfElement(mark)].anchorCenter = QPointF(0, 0);
    document->setElements(elements);
    document->updateElement(mark, [](CanvasElement& e) { e.color = Qt::blue; });
    EXPECT_TRUE(near(*get(mark).anchorCenter, {0.5, 0.5}));
}

TEST_F(DocumentTest, APlainMoveOntoAPictureAdoptsAndLifts) {
    const QUuid mark = add(CanvasElementKind::ofHighlight({{0, 0.5}, {1, 0.5}}), {50, 50}, {40, 20});
    const QUuid a = add(CanvasElementKind::ofImage(QImage()), {500, 500}, {200, 200});
    const QUuid b = add(CanvasElementKind::ofImage(QImage()), {900, 500}, {200, 200});
    const QUuid arrow = add(CanvasElementKind::ofArrow({0, 0}, {1, 1}), {40, 40}, {20, 20});
    // The arrow lands at (900, 500), the centre of the second picture, so the last check of this
    // test shows that its kind alone keeps it from being adopted.
    document->moveElement(arrow, {40, 40}, {860, 460});

    // This puts the mark over the first picture, but changes its width from 40 to 42 as well, so
    // no adoption takes place. The following move by one point, with the size unchanged, is what
    // triggers it.
    document->resizeElementKeepingAnchor(mark, QSizeF(42, 20), {0.5, 0.5}, {500, 500});
    EXPECT_FALSE(get(mark).anchoredTo) << "a resize is no plain move";
    document->moveElement(mark, {500, 500}, {0, 1});
    EXPECT_EQ(get(mark).anchoredTo, a);
    // The mark was added before both pictures and so lay beneath them. Adoption places it directly
    // above its host, where it stays visible.
    EXPECT_EQ(*document->indexOfElement(mark), *document->indexOfElement(a) + 1);

    document->moveElement(mark, {500, 501}, {400, 0});
    EXPECT_EQ(get(mark).anchoredTo, b);
    EXPECT_EQ(*document->indexOfElement(mark), *document->indexOfElement(b) + 1);
    // A move by nothing must neither drop nor change the anchor.
    document->moveElement(mark, {900, 501}, {0, 0});
    EXPECT_EQ(get(mark).anchoredTo, b);
    document->moveElement(mark, {900, 501}, {1000, 0});
    EXPECT_EQ(get(mark).anchoredTo, b) << "off every picture the anchor stays";
    EXPECT_FALSE(get(arrow).anchoredTo);
}

TEST_F(DocumentTest, LineEndsSnapToTheNearestSide) {
    const QUuid box = addRect({200, 200}, {100, 100});
    // The centre of a square is equally far from every side: the top wins.
    auto candidate = document->snapCandidate({200, 200}, std::nullopt, 100);
    ASSERT_TRUE(candidate.target);
    EXPECT_EQ(candidate.target->edge, ResizeHandleKind::top);
    EXPECT_EQ(candidate.point, QPointF(200, 150));

    // The default tolerance fits 8 / zoom in canvas units, capped at 40: zoom 2 gives 4, while
    // zoom 0.1 would give 80 without the cap. The box's right side is at x = 250, so each limit is
    // tested exactly on it and 0.01 beyond.
    const struct { double zoom, tolerance; } zooms[] = {{0.1, 40}, {1, 8}, {2, 4}};
    for (const auto& z : zooms) {
        document->setZoom(z.zoom);
        EXPECT_TRUE(document->snapCandidate({250 + z.tolerance, 200}).target) << z.zoom;
        EXPECT_FALSE(document->snapCandidate({250 + z.tolerance + 0.01, 200}).target) << z.zoom;
    }
    document->setZoom(1);
    // The higher of two equally near elements wins; arrows and hidden elements are never targets.
    const QUuid higher = addRect({200, 320}, {100, 100});
    // The point lies 10 below the first box, which ends at y = 250, and 10 above the second, which
    // starts at 270.
    candidate = document->snapCandidate({200, 260}, std::nullopt, 20);
    EXPECT_EQ(candidate.target->hostID, higher);
    addRect({200, 200}, {300, 300}, [](CanvasElement& e) { e.isHidden = true; });
    EXPECT_EQ(document->snapCandidate({200, 260}, std::nullopt, 20).target->hostID, higher);
    EXPECT_FALSE(document->snapCandidate({200, 200}, box, 5).target);

    const QUuid arrow = add(CanvasElementKind::ofArrow({0, 0.5}, {1, 0.5}), {0, 0}, {8, 8});
    document->placeElementInRect(arrow, QRectF(0, 0, 8, 8));
    QList<CanvasElement> elements = document->elements();
    // Tying is much stricter than snapping. The box's left side is at x = 150, so this end is 1.5
    // away and ties, with a unit x of -1.5 / 100 = -0.015; the later 148.4 is 1.6 away and
    // doesn't. The list's last entry is the arrow, as it was added last.
    elements.last().placeLineEnds({100, 200}, {148.5, 200});
    document->setElements(elements);
    document->attachLineEnds(arrow);
    EXPECT_FALSE(get(arrow).startAttachment);
    ASSERT_TRUE(get(arrow).endAttachment);
    EXPECT_EQ(get(arrow).endAttachment->hostID, box);
    EXPECT_LT(get(arrow).endAttachment->unit.x(), 0) << "an end just outside keeps its offset";
    elements = document->elements();
    elements.last().placeLineEnds({100, 200}, {148.4, 200});
    document->setElements(elements);
    document->attachLineEnds(arrow);
    EXPECT_FALSE(get(arrow).endAttachment);
}

TEST_F(DocumentTest, TiedEndsFollowTheirHost) {
    const QUuid box = addRect({200, 200}, {100, 100});
    const QUuid line = add(CanvasElementKind::ofLine({0, 0}, {1, 1}), {0, 0}, {8, 8});
    QList<CanvasElement> elements = document->elements();
    elements.last().placeLineEnds({400, 200}, {250, 200});
    document->setElements(elements);
    document->attachLineEnds(line);
    ASSERT_TRUE(get(line).endAttachment);

    document->moveElement(box, {200, 200}, {10, 0});
    const CanvasElement moved = get(line);
    // Only the tied end follows the box, from x = 250 to 260, while the free end holds its place.
    // The line's frame is recomputed from both ends and keeps a height of at least 8 even though
    // the line is level.
    EXPECT_TRUE(near(moved.canvasPointOfUnit(moved.kind.end), {260, 200}));
    EXPECT_TRUE(near(moved.canvasPointOfUnit(moved.kind.start), {400, 200}));
    EXPECT_EQ(moved.rotation, 0);
    EXPECT_GE(moved.size.height(), 8);

    document->setElementRotationDegrees(box, 90);
    const CanvasElement turned = get(line);
    // The box now centres on (210, 200), so its right side's midpoint, 50 to the right, turns to
    // 50 below the centre.
    EXPECT_TRUE(near(turned.canvasPointOfUnit(turned.kind.end), {210, 250}));

    const QUuid note = add(CanvasElementKind::ofText(QStringLiteral("Note")), {600, 600}, {100, 40},
                           [](CanvasElement& e) { e.calloutTarget = QPointF(550, 700); });
    document->moveElement(note, {600, 600}, {10, 10});
    EXPECT_EQ(get(note).calloutTarget, QPointF(560, 710)) << "an untied tip moves with its note";
    // The fixed unit point is the top left corner: after the move the centre is (610, 610), so
    // that corner is at (560, 590). The note widens to the right and its centre shifts, but the
    // tip must not.
    document->resizeElementKeepingAnchor(note, QSizeF(120, 40), {0, 0}, {560, 590});
    EXPECT_EQ(get(note).calloutTarget, QPointF(560, 710)) << "a resize leaves it";

    // Dragging the tied line as a whole drops its ties.
    document->moveElement(line, get(line).position, {0, 30});
    EXPECT_FALSE(get(line).endAttachment);

    // Deleting a host leaves tied ends where they are, untied.
    const QUuid second = add(CanvasElementKind::ofLine({0, 0}, {1, 1}), {0, 0}, {8, 8});
    elements = document->elements();
    // The box was moved and turned by now, yet as a square it still reaches x = 260, so this end
    // touches its side.
    elements.last().placeLineEnds({400, 300}, {260, 200});
    document->setElements(elements);
    document->attachLineEnds(second);
    ASSERT_TRUE(get(second).endAttachment);
    const CanvasElement tied = get(second);
    document->selectOnly(box);
    document->deleteSelection();
    EXPECT_FALSE(get(second).endAttachment);
    EXPECT_EQ(get(second).position, tied.position);
}

TEST_F(DocumentTest, CalloutTipsTieToUnlockedPicturesOnly) {
    const QUuid picture = add(CanvasElementKind::ofImage(QImage()), {300, 300}, {200, 200});
    // This rectangle lies above the picture right at the tip, so the tie must look past it to the
    // picture.
    addRect({300, 300}, {50, 50});
    const QUuid note = add(CanvasElementKind::ofText(QStringLiteral("Look")), {100, 100}, {80, 40},
                           [](CanvasElement& e) { e.calloutTarget = QPointF(300, 300); });
    document->updateCalloutAttachment(note);
    ASSERT_TRUE(get(note).calloutAttachment);
    EXPECT_EQ(get(note).calloutAttachment->hostID, picture);
    document->moveElement(picture, {300, 300}, {20, 0});
    EXPECT_EQ(get(note).calloutTarget, QPointF(320, 300));

    // Locking alone isn't checked; the tie is dropped once the attachment is worked out again.
    document->toggleElementLocked(picture);
    document->updateCalloutAttachment(note);
    EXPECT_FALSE(get(note).calloutAttachment);
}

} // namespace
