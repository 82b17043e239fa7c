#include "Document/Element/ArrowRender.h"
#include "Document/Element/HighlightShape.h"

#include <cmath>
#include <gtest/gtest.h>

// The drawn geometry of arrows and marker bands with the numbers their shapes are defined by.
namespace {

ArrowRender::Spec horizontal(double length, ArrowHeadStyle head, ArrowStyle style = ArrowStyle::straight) {
    ArrowRender::Spec s;
    s.start = QPointF(0, 0);
    s.end = QPointF(length, 0);
    s.style = style;
    s.headStyle = head;
    s.bend = 0;
    s.lineWidth = 4;
    s.arrowheadAngle = 30;
    s.seed = 4242;
    return s;
}

QPointF lastPoint(const QPainterPath& path) {
    return path.elementAt(path.elementCount() - 1);
}

void expectNear(QPointF actual, QPointF expected, double tolerance = 1e-9) {
    EXPECT_NEAR(actual.x(), expected.x(), tolerance);
    EXPECT_NEAR(actual.y(), expected.y(), tolerance);
}

// A 200-point arrow of width 4 at 30°: head side min(max(14, 20), max(4, 90)) = 20, depth 20 cos 30°.
const double side = 20;
const double depth = 20 * std::cos(M_PI / 6);

TEST(ArrowHeads, SingleHeadTriangleAndShaftStopAtItsBase) {
    const ArrowRender render(horizontal(200, ArrowHeadStyle::single));
    ASSERT_EQ(render.strokes.size(), 1);
    EXPECT_EQ(render.strokes[0].lineWidth, 4);
    expectNear(render.strokes[0].path.elementAt(0), {0, 0});
    expectNear(lastPoint(render.strokes[0].path), {200 - depth, 0});
    ASSERT_EQ(render.fills.size(), 1);
    const QPainterPath& head = render.fills[0];
    expectNear(head.elementAt(0), {200, 0});
    expectNear(head.elementAt(1), {200 - depth, side / 2});
    expectNear(head.elementAt(2), {200 - depth, -side / 2});
}

TEST(ArrowHeads, DoubleTailAndOpenHeads) {
    const ArrowRender both(horizontal(200, ArrowHeadStyle::doubleHead));
    ASSERT_EQ(both.fills.size(), 2);
    expectNear(both.strokes[0].path.elementAt(0), {depth, 0});
    expectNear(lastPoint(both.strokes[0].path), {200 - depth, 0});
    expectNear(both.fills[1].elementAt(0), {0, 0});
    EXPECT_NEAR(QPointF(both.fills[1].elementAt(1)).x(), depth, 1e-9);

    // The tail dot: radius max(3, min(2 × 4, 0.22 × 200)) = 8 around the start.
    const ArrowRender tail(horizontal(200, ArrowHeadStyle::tail));
    ASSERT_EQ(tail.fills.size(), 2);
    const QRectF dot = tail.fills[1].boundingRect();
    EXPECT_NEAR(dot.width(), 16, 1e-6);
    expectNear(dot.center(), {0, 0}, 1e-6);
    expectNear(tail.strokes[0].path.elementAt(0), {0, 0});

    // An open chevron on a straight arrow: a stroked wing-tip-wing polyline, no fills; the shaft
    // stops at the chevron's mouth.
    const ArrowRender open(horizontal(200, ArrowHeadStyle::open));
    EXPECT_TRUE(open.fills.isEmpty());
    ASSERT_EQ(open.strokes.size(), 2);
    expectNear(lastPoint(open.strokes[0].path), {200 - depth, 0});
    const QPainterPath& chevron = open.strokes[1].path;
    ASSERT_EQ(chevron.elementCount(), 3);
    expectNear(chevron.elementAt(1), {200, 0});
    EXPECT_EQ(open.strokes[1].lineWidth, 4);
}

TEST(ArrowHeads, HandDrawnOpenHeadHasTwoArmsAfterATrimmedShaft) {
    const ArrowRender::Spec spec = horizontal(200, ArrowHeadStyle::open, ArrowStyle::handDrawn);
    const ArrowRender render(spec);
    // 33 shaft segments (⌊200 / 6⌋), then two arms; no fills.
    ASSERT_EQ(render.strokes.size(), 33 + 2);
    EXPECT_TRUE(render.fills.isEmpty());
    // Arm length min(max(6, 54), max(13, 17.2)) = 17.2 and gap min(max(2, 5), max(1.5, 1.12)) = 1.5.
    EXPECT_NEAR(ArrowRender::handDrawnArmLength(spec), 17.2, 1e-12);
    expectNear(lastPoint(render.strokes[32].path), {200 - 17.2 - 1.5, 0}, 1e-9);
    for (int arm : {33, 34}) {
        EXPECT_EQ(render.strokes[arm].lineWidth, 4);
        // Each arm starts at the drawn tip, a little past the true tip.
        const QPointF tip = render.strokes[arm].path.elementAt(0);
        EXPECT_GT(tip.x(), 200);
        EXPECT_LT(tip.x(), 200 + 0.14 * 17.2 + 1e-9);
    }
}

TEST(ArrowShafts, HandDrawnSegmentsFollowTheWidthRhythmAndMeetTheHead) {
    const ArrowRender::Spec spec = horizontal(84, ArrowHeadStyle::single, ArrowStyle::handDrawn);
    const ArrowRender render(spec);
    const ArrowRender::HandDrawnParameters parameters(spec.seed);
    // ⌊84 / 6⌋ = 14 segments.
    ASSERT_EQ(render.strokes.size(), 14);
    for (int i = 1; i <= 14; ++i) {
        const double u = i / 14.0;
        const double width = 4 * (0.92 + 0.08 * std::sin(M_PI * u)) *
                             (0.91 + 0.16 * std::sin(2.15 * M_PI * u + parameters.widthPhase));
        EXPECT_NEAR(render.strokes[i - 1].lineWidth, width, 1e-12) << i;
    }
    // The wobble vanishes at both ends: the shaft starts on the start point and meets the head's base.
    const double headDepth = std::min(20.0, 0.45 * 84) * std::cos(M_PI / 6);
    expectNear(render.strokes.first().path.elementAt(0), {0, 0});
    expectNear(lastPoint(render.strokes.last().path), {84 - headDepth, 0}, 1e-9);
    // Somewhere in between it leaves the chord.
    double largest = 0;
    for (const ArrowRender::Stroke& stroke : render.strokes) {
        largest = std::max(largest, std::abs(lastPoint(stroke.path).y()));
    }
    EXPECT_GT(largest, 0.1);

    auto segments = [](double length) {
        return ArrowRender(horizontal(length, ArrowHeadStyle::single, ArrowStyle::handDrawn)).strokes.size();
    };
    EXPECT_EQ(segments(10), 12);
    // The outline of a 50-point chord runs through max(8, ⌊50 / 14⌋) + 1 = 9 shaft points, then the wings.
    const QPainterPath outline = ArrowRender::outlinePath(
        horizontal(1, ArrowHeadStyle::single, ArrowStyle::handDrawn), QRectF(0, 0, 50, 10));
    EXPECT_EQ(outline.elementCount(), 9 + 3);
}

TEST(ArrowShafts, NearlyUnbentArcIsStraightAndShortDoubleArrowsAreAllHead) {
    ArrowRender::Spec arc = horizontal(200, ArrowHeadStyle::single, ArrowStyle::arc);
    arc.bend = 0.0005;
    const ArrowRender render(arc);
    EXPECT_EQ(render.strokes[0].path.elementCount(), 2);
    // Unbent, its outline is still a quadratic, with the control point on the chord.
    ArrowRender::Spec unit = arc;
    unit.end = QPointF(1, 0);
    unit.bend = 0;
    const QPainterPath outline = ArrowRender::outlinePath(unit, QRectF(0, 0, 200, 10));
    ASSERT_EQ(outline.elementAt(1).type, QPainterPath::CurveToElement);
    EXPECT_NEAR(outline.elementAt(1).y, 0, 1e-12);

    // Two heads of depth 4 cos 30° each overlap on a 6-point arrow: no shaft at all.
    const ArrowRender tiny(horizontal(6, ArrowHeadStyle::doubleHead));
    EXPECT_TRUE(tiny.strokes.isEmpty());
    EXPECT_EQ(tiny.fills.size(), 2);
}

TEST(ArrowBanner, ThickArrowTapersIntoARoundedHead) {
    const ArrowRender render(horizontal(200, ArrowHeadStyle::thick));
    EXPECT_TRUE(render.strokes.isEmpty());
    ASSERT_EQ(render.fills.size(), 1);
    QPainterPath banner = render.fills[0];
    banner.setFillRule(Qt::WindingFill);
    // Half-widths 2 at the tail, 6 at the head base, head half-width 12, head depth min(21.6, 70).
    struct Probe {
        QPointF point;
        bool inside;
    };
    const double headBase = 200 - 21.6;
    const double bodyHalfWidth = 2 + 4 * (100 / headBase); // at x = 100
    const Probe probes[] = {
        {{1, 1.5}, true},
        {{1, 2.5}, false},
        {{100, bodyHalfWidth - 0.3}, true},
        {{100, bodyHalfWidth + 0.3}, false},
        {{headBase + 1, 10}, true},
        {{headBase + 1, -10}, true},
        {{headBase - 1, 10}, false},
        {{190, 12 * 10 / 21.6 - 0.4}, true},
        {{190, 12 * 10 / 21.6 + 0.4}, false},
        {{199.5, 0}, false}, // the tip's corner is rounded off
        {{197, 0}, true},
    };
    for (const Probe& probe : probes) {
        EXPECT_EQ(banner.contains(probe.point), probe.inside) << probe.point.x() << ", " << probe.point.y();
    }
    // 65 points down each side.
    EXPECT_GE(banner.elementCount(), 130);

    // A short banner shrinks as a whole: k = 20 / 36, head half-width 12 k.
    const QRectF shortBanner = ArrowRender(horizontal(20, ArrowHeadStyle::thick)).fills[0].boundingRect();
    EXPECT_LT(shortBanner.height(), 2 * 12 * 20 / 36.0 + 1e-9);
    EXPECT_GT(shortBanner.height(), 2 * 12 * 20 / 36.0 - 1);
}

TEST(MarkerBand, VertexCountsCornersAndRippleFollowTheLength) {
    auto band = [&](double length, double width) {
        return markerHighlightShapePath({{0, 0.5}, {1, 0.5}}, QRectF(0, 0, length, 100), width);
    };
    // One vertex step per 3 points: a 3-point band has one step per edge, a 3000-point band 512.
    EXPECT_EQ(band(3000, 20).elementCount() - band(3, 20).elementCount(), 2 * (513 - 2));
    EXPECT_EQ(band(9000, 20).elementCount(), band(3000, 20).elementCount());
    // The 3-point band's corner inset is a third of its length.
    EXPECT_NEAR(QPointF(band(3, 20).elementAt(0)).y(), 50 - 10 + 1, 1e-12);

    // Width 50 and 100: half heights 25 and 50, but the corner stops at 2 and the ripple at 1.
    for (double width : {50.0, 100.0}) {
        const QPainterPath path = band(600, width);
        const double top = 50 - width / 2;
        EXPECT_NEAR(QPointF(path.elementAt(0)).y(), top + 2, 1e-12) << width;
        const QRectF box = path.boundingRect();
        EXPECT_LE(box.top(), top);
        EXPECT_GE(box.top(), top - 0.65 - 1e-9);
        EXPECT_LE(box.bottom(), 50 + width / 2 + 0.65 + 1e-9);
    }
    // The bottom corners sit 0.35 c inward from the top corners: the ends slant.
    const QPainterPath slanted = band(600, 20);
    EXPECT_NEAR(slanted.boundingRect().left(), 0, 1e-9);
    EXPECT_FALSE(slanted.contains(QPointF(0.3, 59.5)));
}

TEST(HighlightSmoothing, TwoPointsAreALineAndEveryMiddlePointIsACurve) {
    const QRectF rect(10, 20, 100, 50);
    const QPainterPath two = highlightShapePath({{0, 0}, {1, 1}}, rect);
    ASSERT_EQ(two.elementCount(), 2);
    expectNear(two.elementAt(1), {110, 70});
    EXPECT_TRUE(highlightShapePath({}, rect).isEmpty());
    // Five points: a move, three curves through the midpoints, and a line to the last point.
    const QPainterPath five = highlightShapePath({{0, 0}, {0.25, 1}, {0.5, 0}, {0.75, 1}, {1, 0}}, rect);
    EXPECT_EQ(five.elementCount(), 1 + 3 * 3 + 1);
    expectNear(five.elementAt(3), {10 + 37.5, 45});
    expectNear(lastPoint(five), {110, 20});
}

} // namespace
