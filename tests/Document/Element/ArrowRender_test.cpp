/*
 * Checks the strokes and fills that an arrow specification is turned into, and the paths of
 * highlighter strokes. The arrow tests build a specification with fixed defaults, change the field
 * under test and compare the resulting paths point by point or by count. The cases concentrate on
 * the edges: chords too short to draw, replaced seeds and angles, and segment counts at long and
 * short lengths. The highlight tests work with points given in fractions of a rectangle.
 */
#include "Document/Element/ArrowRender.h"
#include "Document/Element/HighlightShape.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

// The seed is fixed, so two arrows built from equal arguments can be compared point by point.
ArrowRender::Spec spec(QPointF start, QPointF end, ArrowStyle style = ArrowStyle::straight,
                       ArrowHeadStyle head = ArrowHeadStyle::single) {
    ArrowRender::Spec s;
    s.start = start;
    s.end = end;
    s.style = style;
    s.headStyle = head;
    s.bend = 0.3;
    s.lineWidth = 4;
    s.seed = 77;
    return s;
}

// Lists control points along with end points: QPainterPath stores a cubic curve as three elements,
// so equal lists mean equal curves and not just equal ends.
QList<QPointF> pathPoints(const QPainterPath& path) {
    QList<QPointF> points;
    for (int i = 0; i < path.elementCount(); ++i) {
        points.append(path.elementAt(i));
    }
    return points;
}

TEST(ArrowRender, ShortChordsDrawNothingAndTinyBannersAreEmpty) {
    for (ArrowHeadStyle head : allCases<ArrowHeadStyle>()) {
        const ArrowRender render(spec({0, 0}, {0.5, 0}, ArrowStyle::handDrawn, head));
        EXPECT_TRUE(render.strokes.isEmpty());
        EXPECT_TRUE(render.fills.isEmpty());
    }
    // A chord of 0.9 is long enough to yield a fill, unlike the 0.5 above, but the banner's path
    // in it is empty. Callers must expect an empty path as well as an empty list.
    const ArrowRender banner(spec({0, 0}, {0.9, 0}, ArrowStyle::straight, ArrowHeadStyle::thick));
    ASSERT_EQ(banner.fills.size(), 1);
    EXPECT_TRUE(banner.fills.first().isEmpty());
}

TEST(ArrowRender, SeedAngleAndReversal) {
    ArrowRender::Spec a = spec({0, 0}, {200, 50}, ArrowStyle::handDrawn);
    // Seed 0 is replaced by 2654435769, so both arrows must wobble alike. One segment from the
    // middle of the shaft stands for the rest.
    a.seed = 0;
    ArrowRender::Spec b = a;
    b.seed = 2654435769u;
    EXPECT_EQ(ArrowRender(a).strokes.size(), ArrowRender(b).strokes.size());
    EXPECT_EQ(pathPoints(ArrowRender(a).strokes[3].path), pathPoints(ArrowRender(b).strokes[3].path));

    ArrowRender::Spec narrow = spec({0, 0}, {200, 0});
    // An angle of 5 must give the same head as 8: narrower angles are raised to that.
    narrow.arrowheadAngle = 5;
    ArrowRender::Spec eight = narrow;
    eight.arrowheadAngle = 8;
    EXPECT_EQ(pathPoints(ArrowRender(narrow).fills.first()), pathPoints(ArrowRender(eight).fills.first()));

    // Reversing an arc keeps its curve.
    ArrowRender::Spec forward = spec({0, 0}, {200, 0}, ArrowStyle::arc);
    ArrowRender::Spec backward = forward;
    backward.reversed = true;
    EXPECT_EQ(ArrowRender::arcControlPoint(forward), ArrowRender::arcControlPoint(backward));
}

TEST(ArrowRender, SegmentCountsOfHandDrawnShaftsAndOutlines) {
    // Counts the strokes of a hand-drawn arrow of the given length, drawn along the x axis. The
    // shaft is made of many short strokes, 140 for a length of 2000 and still 12 for a length of
    // 30.
    auto segments = [](double length) {
        ArrowRender::Spec s = spec({0, 0}, {length, 0}, ArrowStyle::handDrawn, ArrowHeadStyle::single);
        s.lineWidth = 0.1; // keeps the head short
        const ArrowRender render(s);
        return render.strokes.size();
    };
    EXPECT_EQ(segments(2000), 140);
    EXPECT_EQ(segments(30), 12);
    // The ends are fractions of the rectangle here, so (0, 0) to (1, 0) spans its full width of
    // 2000.
    const QPainterPath outline =
        ArrowRender::outlinePath(spec({0, 0}, {1, 0}, ArrowStyle::handDrawn), QRectF(0, 0, 2000, 10));
    // 143 shaft points, then the three wing points.
    EXPECT_EQ(outline.elementCount(), 143 + 3);
}

TEST(ArrowRender, ShortArrowsDrawOnlyTheirHead) {
    // With a chord of 3 and a line width of 4 the head leaves no room for a shaft, so one fill
    // remains and no stroke.
    const ArrowRender render(spec({0, 0}, {3, 0}));
    EXPECT_TRUE(render.strokes.isEmpty());
    EXPECT_EQ(render.fills.size(), 1);
}

TEST(ArrowRender, SuggestedBendBowsTowardTheCanvasCentre) {
    const QSizeF canvas(1000, 800);
    // A horizontal arrow above the centre bows downward (toward the centre).
    const double above = suggestedArrowBend({100, 100}, {600, 100}, canvas, 0.22);
    EXPECT_NEAR(std::abs(above), 0.22, 1e-12);
    EXPECT_GT(above, 0);
    // The canvas centre is at y = 400. This arrow runs in the same direction but below it, so the
    // sign flips.
    EXPECT_LT(suggestedArrowBend({100, 700}, {600, 700}, canvas, 0.22), 0);
    // Without a length there is no side to bow to, and the bend is 0.
    EXPECT_EQ(suggestedArrowBend({5, 5}, {5, 5}, canvas, 0.22), 0);
    // A negative amount must not produce a bend larger than its magnitude.
    EXPECT_LE(std::abs(suggestedArrowBend({0, 0}, {300, 290}, canvas, -0.5)), 0.5);
}

TEST(HighlightShape, SmoothingMarkerBandAndFlatTest) {
    // One point is no stroke, so it is not flat. The last case differs by only 0.00002 and already
    // fails.
    EXPECT_FALSE(isFlatHorizontalStroke({{0, 0.5}}));
    EXPECT_TRUE(isFlatHorizontalStroke({{0, 0.5}, {1, 0.5}}));
    EXPECT_FALSE(isFlatHorizontalStroke({{0, 0.5}, {1, 0.50002}}));

    const QRectF rect(0, 0, 100, 100);
    // In the rectangle the points are (0, 0), (50, 50) and (100, 0). The curve uses the middle one
    // as its control point and ends halfway to the last, at (75, 25); a line then covers the rest.
    const QPainterPath three = highlightShapePath({{0, 0}, {0.5, 0.5}, {1, 0}}, rect);
    ASSERT_EQ(three.elementCount(), 5); // move, one quadratic stored as a cubic, line
    EXPECT_EQ(QPointF(three.elementAt(3)), QPointF(75, 25));
    EXPECT_EQ(QPointF(three.elementAt(4)), QPointF(100, 0));

    // Two equal points give the band no direction, so nothing is drawn.
    EXPECT_TRUE(markerHighlightShapePath({{0.5, 0.5}, {0.5, 0.5}}, rect, 20).isEmpty());
    // A stroke drawn from right to left must give the same path as one from left to right.
    const QPainterPath swapped = markerHighlightShapePath({{0.9, 0.5}, {0.1, 0.5}}, rect, 20);
    EXPECT_EQ(swapped, markerHighlightShapePath({{0.1, 0.5}, {0.9, 0.5}}, rect, 20));
    // A thickness of 0.4 is raised to about 1, so that a thin band stays visible.
    const QRectF thin = markerHighlightShapePath({{0, 0.5}, {1, 0.5}}, rect, 0.4).boundingRect();
    EXPECT_NEAR(thin.height(), 1, 0.2);
}

} // namespace
