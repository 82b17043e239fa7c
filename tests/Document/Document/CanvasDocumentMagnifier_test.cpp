/*
 * Checks magnifier lenses and callout tips on a CanvasDocument. addMagnifier turns a dragged
 * rectangle on a picture into a source point plus a lens element that follows that picture.
 * moveMagnifierSource commits a new source, while MagnifierSourceDrag computes a preview from a
 * list of elements and leaves the document alone. Both hold the source within its picture.
 */
#include "Document/DocumentFixture.h"
#include "Document/GeometryPrinters.h"
#include "Document/Layout/MagnifierPlacement.h"

namespace {

using Type = CanvasElementKind::Type;

QImage plain() {
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::gray);
    return image;
}

// A picture of 400 x 300 points whose box spans (100, 150) to (500, 450).
class MagnifierTest : public DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        host = add(CanvasElementKind::ofImage(plain()), {300, 300}, {400, 300});
    }
    QUuid host;
};

TEST_F(MagnifierTest, AddingSizesTheSourceAndPlacesTheLensBesideIt) {
    struct Case {
        QPointF from, to;
        double zoom, lineWidth;
        QRectF source, lens;
        double width;
    };
    // In the second case the drag is 5 wide and 40 high, so the width rises to 12 around x =
    // 202.5, from 196.5 to 208.5. The lens is 3 times that, 36 x 120, starts at 208.5 + 28 = 236.5
    // and shares the source's middle at y = 220, so its top is 160. Line widths are held to a
    // range: 1 becomes 2, 10 becomes 6, and 4 stays.
    const QList<Case> cases{
        // One point still gives a 12-point source; the lens goes 28 points to its right.
        {{200, 200}, {200, 200}, 2, 1, {194, 194, 12, 12}, {234, 188, 24, 24}, 2},
        {{205, 240}, {200, 200}, 3, 10, {196.5, 200, 12, 40}, {236.5, 160, 36, 120}, 6},
        // A zoom below 1 sizes the lens as it is drawn, at 1.
        {{200, 200}, {220, 220}, 0, 4, {200, 200, 20, 20}, {248, 200, 20, 20}, 4},
    };
    for (const Case& c : cases) {
        document->setMagnifierZoom(c.zoom);
        document->setLineWidth(c.lineWidth);
        const std::optional<QUuid> id = document->addMagnifier(host, c.from, c.to);
        ASSERT_TRUE(id);
        const CanvasElement lens = get(*id);
        EXPECT_EQ(lens.naturalSize, c.source.size());
        EXPECT_EQ(lens.bounds(), c.lens);
        EXPECT_EQ(lens.lineWidth, c.width);
        // The raw zoom is stored, even 0; the floor of 1 applies where the lens is sized.
        EXPECT_EQ(lens.magnifierZoom, c.zoom);
        EXPECT_EQ(lens.shadow, 12);
        // The source is kept in the host's unit space, so it scales with the picture: (200, 200)
        // becomes (100/400, 50/300).
        EXPECT_EQ(lens.magnifierSource, get(host).unitPoint(get(host).localPoint(c.source.center())));
        EXPECT_EQ(lens.anchoredTo, host);
        EXPECT_EQ(document->elements().last().id, *id);
        EXPECT_EQ(document->selectedIDs(), QSet<QUuid>{*id});
        EXPECT_EQ(document->undoMenuTitle(), QStringLiteral("Undo Add Magnifier"));
    }
}

TEST_F(MagnifierTest, AddingNeedsAPictureAndKeepsTheSourceOnIt) {
    const QUuid box = addRect();
    for (const std::optional<QUuid>& id :
         {std::optional<QUuid>(), std::optional(box), std::optional(QUuid::createUuid())}) {
        EXPECT_FALSE(document->addMagnifier(id, {200, 200}, {220, 220}));
    }
    EXPECT_FALSE(document->canUndo());
    // A source dragged past the picture's edge stops at it.
    const QUuid id = *document->addMagnifier(host, {480, 420}, {560, 500});
    EXPECT_EQ(get(id).magnifierSource, QPointF(1, 1));
}

TEST_F(MagnifierTest, MovingTheSourceOntoAnotherPictureRehostsAndLiftsTheLens) {
    const QUuid id = *document->addMagnifier(host, {200, 200}, {220, 220});
    const QUuid other = add(CanvasElementKind::ofImage(plain()), {900, 300}, {200, 200});
    const qsizetype steps = document->undoStack().size();

    // other was added after the lens and lies above it, so the lens has to be lifted over its new
    // host. It keeps its place on the canvas, which means its anchor centre and size are worked
    // out anew against the 200 x 200 picture.
    document->moveMagnifierSource(id, other, {0.25, 2});
    const CanvasElement moved = get(id);
    EXPECT_EQ(moved.magnifierSource, QPointF(0.25, 1)) << "held to the picture";
    EXPECT_EQ(moved.anchoredTo, other);
    EXPECT_EQ(moved.anchorCenter, get(other).unitPoint(get(other).localPoint(moved.position)));
    EXPECT_EQ(moved.anchorSize, QSizeF(moved.size.width() / 200, moved.size.height() / 200));
    EXPECT_EQ(*document->indexOfElement(id), *document->indexOfElement(other) + 1);
    EXPECT_EQ(document->undoMenuTitle(), QStringLiteral("Undo Move Magnifier Source"));
    EXPECT_EQ(document->undoStack().size(), steps + 1);

    // The same place again, a hidden or missing host, or a locked magnifier: nothing, no step.
    document->moveMagnifierSource(id, std::nullopt, {0.25, 1});
    QList<CanvasElement> elements = document->elements();
    elements[*document->indexOfElement(host)].isHidden = true;
    document->setElements(elements);
    document->moveMagnifierSource(id, host, {0.5, 0.5});
    document->moveMagnifierSource(id, QUuid::createUuid(), {0.5, 0.5});
    EXPECT_EQ(document->undoStack().size(), steps + 1);
    document->toggleElementLocked(id);
    const qsizetype afterLock = document->undoStack().size();
    document->moveMagnifierSource(id, other, {0.5, 0.5});
    EXPECT_EQ(document->undoStack().size(), afterLock);
    EXPECT_EQ(get(id).magnifierSource, QPointF(0.25, 1));
    EXPECT_EQ(get(id).anchoredTo, other);
}

TEST_F(MagnifierTest, ADraggedSourceTakesOnlyAPictureTheCommitAccepts) {
    const QUuid id = *document->addMagnifier(host, {290, 290}, {310, 310});
    // Beside the host, four pictures (and a box) of 100 x 100 at x = 600.
    const QUuid open = add(CanvasElementKind::ofImage(plain()), {650, 100}, {100, 100});
    add(CanvasElementKind::ofImage(plain()), {650, 250}, {100, 100},
        [](CanvasElement& e) { e.isHidden = true; });
    add(CanvasElementKind::ofImage(plain()), {650, 400}, {100, 100},
        [](CanvasElement& e) { e.isLocked = true; });
    addRect({650, 550}, {100, 100});
    // The drag starts at (300, 300), which is also the source's own centre, so the source lands
    // right under the pointer.
    const MagnifierSourceDrag drag{get(id), get(host), QPointF(300, 300)};
    const auto dragTo = [&](QPointF point) { return drag.movedElement(point, document->elements()); };

    const CanvasElement onOpen = dragTo({650, 100});
    EXPECT_EQ(onOpen.anchoredTo, open);
    EXPECT_EQ(onOpen.magnifierSource, QPointF(0.5, 0.5));
    // These are the hidden picture, the locked one and the box. With x = 650 beyond the host's
    // right edge at 500, the source stops at 1.
    for (double y : {250.0, 400.0, 550.0}) {
        const CanvasElement kept = dragTo({650, y});
        EXPECT_EQ(kept.anchoredTo, host) << y;
        EXPECT_EQ(kept.magnifierSource.x(), 1) << "held to the host's edge";
    }
    EXPECT_EQ(dragTo({650, 100}).anchorCenter, get(id).anchorCenter) << "anchoring waits for the commit";
    EXPECT_EQ(get(id).anchoredTo, host) << "the drag changes nothing";
}

TEST_F(DocumentTest, ACalloutTipSnapsToANearbySideAndHighlightsIt) {
    const QUuid note = add(CanvasElementKind::ofText(QStringLiteral("n")), {100, 100}, {60, 30},
                           [](CanvasElement& e) { e.calloutTarget = QPointF(100, 200); });
    const QUuid box = addRect({400, 300}, {100, 100});
    document->setZoom(2);

    // The box's left side is at x = 350, 3 points from the tip. The tip's x is pulled onto it and
    // y stays at 320.
    document->moveCalloutTail(note, {347, 320});
    EXPECT_EQ(get(note).calloutTarget, QPointF(350, 320));
    EXPECT_EQ(document->activeSnapTarget(), (EdgeSnapTarget{box, ResizeHandleKind::left}));

    // At zoom 2 the reach is 4 points.
    document->moveCalloutTail(note, {345, 320});
    EXPECT_EQ(get(note).calloutTarget, QPointF(345, 320));
    EXPECT_FALSE(document->activeSnapTarget());
    // Moving the tip records no undo step by itself, so history is up to the caller.
    EXPECT_FALSE(document->canUndo());
}

} // namespace
