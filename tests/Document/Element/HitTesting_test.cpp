/*
 * Checks which element or handle a canvas point meets. Hit tests depend on the kind: pictures
 * answer in their frame grown by the tolerance, filled shapes in their interior, and outlines and
 * lines near their stroke. Handle tests cover resizing, rotating and the special handles of text
 * and arrows, along with the order in which overlapping ones win. Frames are given by centre and
 * size, and turned frames are tested in their own coordinates.
 */
#include "Document/Element/CanvasElement.h"
#include "Document/ElementFixtures.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

namespace {

using Type = CanvasElementKind::Type;

TEST(HitTest, HiddenNeverHitAndTextLikeKindsUseTheGrownFrame) {
    CanvasElement image = makeElement(CanvasElementKind::ofImage(QImage()), {100, 100}, {100, 50});
    EXPECT_TRUE(image.hitTest({100, 100}, 0));
    // The frame ends at x = 150 and the tolerance of 3 takes it to 153, so 152 hits and 154
    // misses.
    EXPECT_TRUE(image.hitTest({152, 100}, 3));
    EXPECT_FALSE(image.hitTest({154, 100}, 3));
    image.isHidden = true;
    EXPECT_FALSE(image.hitTest({100, 100}, 10));
}

TEST(HitTest, RotatedFramesAreTestedInTheirOwnFrame) {
    CanvasElement image = makeElement(CanvasElementKind::ofImage(QImage()), {100, 100}, {200, 20});
    EXPECT_TRUE(image.hitTest({180, 100}, 0));
    EXPECT_FALSE(image.hitTest({100, 180}, 0));
    // The frame is 200 wide and 20 high, so a quarter turn swaps which of the two points lies
    // inside.
    image.rotation = std::numbers::pi / 2;
    EXPECT_FALSE(image.hitTest({180, 100}, 0));
    EXPECT_TRUE(image.hitTest({100, 180}, 0));
}

TEST(HitTest, ShapesAndStrokes) {
    CanvasElement rect = makeElement(CanvasElementKind::of(Type::rectangle), {100, 100}, {100, 100});
    rect.cornerRadius = 0;
    rect.fill = ShapeFill::filled;
    EXPECT_TRUE(rect.hitTest({100, 100}, 0));
    EXPECT_FALSE(rect.hitTest({151, 100}, 20)) << "a filled shape takes no tolerance";
    rect.fill = ShapeFill::stroke;
    rect.lineWidth = 6;
    // The edge is at x = 150. Half the line width and the tolerance add 3 each, so hits end at
    // 156.
    EXPECT_TRUE(rect.hitTest({151, 100}, 3));
    EXPECT_TRUE(rect.hitTest({155.9, 100}, 3));
    EXPECT_FALSE(rect.hitTest({156.5, 100}, 3));
    EXPECT_FALSE(rect.hitTest({100, 100}, 3)) << "an outline is hollow";

    CanvasElement line = makeElement(CanvasElementKind::ofLine({0, 0.5}, {1, 0.5}), {100, 100}, {100, 10});
    // A thin line is tested as if it were 4 wide: 2 to each side of y = 100, or 5 with a tolerance
    // of 3.
    line.lineWidth = 1;
    EXPECT_TRUE(line.hitTest({100, 101.9}, 0));
    EXPECT_FALSE(line.hitTest({100, 102.1}, 0));
    EXPECT_TRUE(line.hitTest({100, 104.9}, 3));
    EXPECT_FALSE(line.hitTest({100, 105.1}, 3));

    CanvasElement ellipse = makeElement(CanvasElementKind::of(Type::ellipse), {100, 100}, {100, 100});
    ellipse.fill = ShapeFill::both;
    EXPECT_TRUE(ellipse.hitTest({100, 100}, 0));
    // Inside the frame but outside the ellipse: 48² + 48² = 4608 is more than 50² = 2500.
    EXPECT_FALSE(ellipse.hitTest({148, 148}, 0));
}

TEST(HitTest, ThickArrowIsHitInsideItsBannerAndNearIt) {
    CanvasElement arrow = makeElement(CanvasElementKind::ofArrow({0, 0.5}, {1, 0.5}), {200, 100}, {300, 60});
    arrow.arrowStyle = ArrowStyle::straight;
    arrow.arrowHeadStyle = ArrowHeadStyle::thick;
    arrow.lineWidth = 8;
    // Head base half-width 2 × 12 = 24 near the tip, body half-width growing from 4 to 12.
    EXPECT_TRUE(arrow.hitTest({320, 115}, 0));
    // The head narrows towards the tip at x = 350. Thirty before it, 15 off the axis is still
    // inside and 20 is not, until a tolerance of 6 bridges the gap.
    EXPECT_FALSE(arrow.hitTest({320, 120}, 0));
    EXPECT_TRUE(arrow.hitTest({320, 120}, 6));
    EXPECT_TRUE(arrow.hitTest({60, 100}, 0));
    // Near its start the body is only a little over 4 to each side, so 10 off the axis is out of
    // reach even with a tolerance of 2.
    EXPECT_FALSE(arrow.hitTest({60, 110}, 2));

    CanvasElement plain = arrow;
    plain.arrowHeadStyle = ArrowHeadStyle::single;
    EXPECT_TRUE(plain.hitTest({200, 103.5}, 0)) << "stroke test: max(4, 8) / 2 = 4 around the shaft";
    EXPECT_FALSE(plain.hitTest({200, 104.5}, 0));
}

TEST(Handles, SearchOrderRotationZoneAndSides) {
    CanvasElement image = makeElement(CanvasElementKind::ofImage(QImage()), {100, 100}, {100, 60});
    const double r = 10;
    EXPECT_EQ(image.handle({50, 70}, r), CanvasHandle::resize(ResizeHandleKind::topLeft));
    // The corner is at (150, 130), so this point is about 7.1 away, within the radius of 10.
    // Resizing wins over rotating there.
    EXPECT_EQ(image.handle({155, 135}, r), CanvasHandle::resize(ResizeHandleKind::bottomRight));
    // Exactly 2.6 r outside the top-left corner rotates; the same distance inside does nothing.
    const double d = 2.6 * r / std::sqrt(2.0);
    EXPECT_EQ(image.handle({50 - d + 1e-9, 70 - d + 1e-9}, r),
              CanvasHandle::rotate(ResizeHandleKind::topLeft));
    EXPECT_FALSE(image.rotateHandle({50 + d, 70 + d}, r));
    EXPECT_EQ(image.handle({100, 71}, r), CanvasHandle::resize(ResizeHandleKind::top));
    EXPECT_EQ(image.handle({149, 100}, r), CanvasHandle::resize(ResizeHandleKind::right));
    EXPECT_FALSE(image.handle({100, 100}, r));
    // Locking takes the handles away, even exactly on a corner.
    image.isLocked = true;
    EXPECT_FALSE(image.handle({50, 70}, r));

    // 30 points wide, r = 11: the sides answer only 10 < x < 20.
    CanvasElement narrow = makeElement(CanvasElementKind::of(Type::rectangle), {15, 50}, {30, 100});
    EXPECT_EQ(narrow.sideHandle({15, 0}, 11), ResizeHandleKind::top);
    // Both ends of the range are excluded, so 10 and 20 themselves give no side.
    EXPECT_FALSE(narrow.sideHandle({10, 0}, 11));
    EXPECT_FALSE(narrow.sideHandle({20, 0}, 11));

    CanvasElement counter = makeElement(CanvasElementKind::ofCounter(1), {100, 100}, {54, 54});
    // The point is exactly the frame's top-left corner, 100 - 27 = 73, yet a counter has no
    // handles.
    EXPECT_FALSE(counter.handle({73, 73}, r));
    EXPECT_EQ(counter.handleLayout(), HandleLayout::none);
}

TEST(Handles, TextArrowsAndTurnedFrames) {
    CanvasElement note = makeElement(CanvasElementKind::ofText(QStringLiteral("Hi")), {100, 100}, {100, 40});
    note.calloutTarget = QPointF(60, 200);
    EXPECT_EQ(note.handle({60, 200}, 8), CanvasHandle::of(CanvasHandle::Type::calloutTail));
    EXPECT_EQ(note.handle({50, 100}, 8), CanvasHandle::textWidth(ResizeHandleKind::left));
    EXPECT_EQ(note.handle({150, 120}, 8), CanvasHandle::of(CanvasHandle::Type::textScale));
    EXPECT_FALSE(note.handle({51, 81}, 8)) << "no corner resize on text";
    // About 7.1 outside the corner, where a picture would resize. Text has no resize handle there,
    // so the rotation zone answers right up to the corner.
    EXPECT_EQ(note.handle({45, 75}, 8), CanvasHandle::rotate(ResizeHandleKind::topLeft));
    // The inline editor's text origin sits at the insets.
    const double h = textHorizontalInset(0, note.fontSize, note.textStyle);
    const double v = textVerticalInset(0, note.fontSize, note.textStyle);
    // The point is given relative to the text origin, so the insets are subtracted from frame
    // coordinates. (100, 40) is the bottom-right corner with the scale handle; (50, 20) is the
    // centre and meets nothing.
    EXPECT_TRUE(note.textPointHitsHandle(100 - h, 40 - v, 4));
    EXPECT_FALSE(note.textPointHitsHandle(50 - h, 20 - v, 4));

    CanvasElement arrow = makeElement(CanvasElementKind::ofArrow({0, 0}, {1, 1}), {100, 100}, {100, 100});
    EXPECT_EQ(arrow.handle({50, 50}, 5), CanvasHandle::of(CanvasHandle::Type::startPoint));
    EXPECT_EQ(arrow.handle({150, 150}, 5), CanvasHandle::of(CanvasHandle::Type::endPoint));
    // New arrows are arcs, so there is a curve handle to dereference.
    EXPECT_EQ(arrow.handle(*arrow.curveHandlePoint(), 5), CanvasHandle::of(CanvasHandle::Type::curve));
    EXPECT_FALSE(arrow.rotateHandle({40, 40}, 5));

    CanvasElement turned = makeElement(CanvasElementKind::ofImage(QImage()), {100, 100}, {100, 60});
    turned.rotation = std::numbers::pi / 2;
    // The top-left corner lies at (-50, -30) from the centre. A quarter turn moves that to (30,
    // -50), so the handle is found at (130, 50) and keeps its name.
    EXPECT_EQ(turned.handle({130, 50}, 5), CanvasHandle::resize(ResizeHandleKind::topLeft));
}

TEST(Handles, ResizeCursorFollowsTheRotation) {
    EXPECT_EQ(resizeCursor(ResizeHandleKind::right, 0), Qt::SizeHorCursor);
    EXPECT_EQ(resizeCursor(ResizeHandleKind::right, std::numbers::pi / 2), Qt::SizeVerCursor);
    // An eighth of π is where the right handle has already left the horizontal cursor for the
    // diagonal one.
    EXPECT_EQ(resizeCursor(ResizeHandleKind::right, std::numbers::pi / 8), Qt::CrossCursor);
    EXPECT_EQ(resizeCursor(ResizeHandleKind::topLeft, std::numbers::pi / 8), Qt::SizeHorCursor);
    // A half turn puts the handle on the opposite side of the same axis, so the cursor stays
    // vertical. Negative angles must work as well.
    EXPECT_EQ(resizeCursor(ResizeHandleKind::top, -std::numbers::pi), Qt::SizeVerCursor);
}

} // namespace
