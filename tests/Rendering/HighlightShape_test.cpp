#include "Rendering/HighlightPathCache.h"
#include "Rendering/HighlightShape.h"

#include <gtest/gtest.h>

namespace {

int countElements(const QPainterPath& path, QPainterPath::ElementType type) {
    int count = 0;
    for (int i = 0; i < path.elementCount(); ++i)
        count += path.elementAt(i).type == type ? 1 : 0;
    return count;
}

QPointF point(const QPainterPath& path, int index) {
    return path.elementAt(index);
}

const QRectF box(0, 0, 100, 50);

} // namespace

TEST(FlatHorizontalStroke, NeedsTwoPointsOnOneHeight) {
    EXPECT_FALSE(isFlatHorizontalStroke({}));
    EXPECT_FALSE(isFlatHorizontalStroke({{0.2, 0.5}}));
    EXPECT_TRUE(isFlatHorizontalStroke({{0.2, 0.5}, {0.8, 0.5}}));
    EXPECT_TRUE(isFlatHorizontalStroke({{0.2, 0.5}, {0.5, 0.500009}, {0.8, 0.5}}));
    EXPECT_FALSE(isFlatHorizontalStroke({{0.2, 0}, {0.8, 0.00001}}));
}

TEST(HighlightShapePath, SmoothsThroughMidpoints) {
    EXPECT_TRUE(HighlightShape::path({}, box).isEmpty());

    const QPainterPath single = HighlightShape::path({{0.5, 0.5}}, box);
    EXPECT_EQ(single.elementCount(), 1);

    const QPainterPath two = HighlightShape::path({{0, 0}, {1, 1}}, box);
    ASSERT_EQ(two.elementCount(), 2);
    EXPECT_EQ(point(two, 1), QPointF(100, 50));

    // q0, q1, q2: a curve to the midpoint of q1 and q2 with control q1, then a line to q2. Qt keeps
    // the quadratic as a cubic with controls two thirds of the way toward q1.
    const QPainterPath three = HighlightShape::path({{0, 0}, {0.5, 1}, {1, 0}}, box);
    ASSERT_EQ(three.elementCount(), 5);
    EXPECT_EQ(point(three, 0), QPointF(0, 0));
    EXPECT_EQ(three.elementAt(1).type, QPainterPath::CurveToElement);
    EXPECT_EQ(point(three, 3), QPointF(75, 25));
    EXPECT_EQ(three.elementAt(4).type, QPainterPath::LineToElement);
    EXPECT_EQ(point(three, 4), QPointF(100, 0));
    EXPECT_NEAR(point(three, 1).x(), 2.0 / 3 * 50, 1e-9);
    EXPECT_NEAR(point(three, 1).y(), 2.0 / 3 * 50, 1e-9);
}

TEST(MarkerHighlightShapePath, BandRunsBetweenFirstAndLastXAtFirstHeight) {
    EXPECT_TRUE(MarkerHighlightShape::path({}, box, 10).isEmpty());
    EXPECT_TRUE(MarkerHighlightShape::path({{0.5, 0.5}, {0.5, 0.5}}, box, 10).isEmpty());

    // Width 50: h = 25, c = 2, e = 2, ripple amplitude 1.
    const QPainterPath band =
        MarkerHighlightShape::path({{0.1, 0.4}, {0.9, 0.4}}, QRectF(0, 0, 1000, 100), 50);
    EXPECT_EQ(point(band, 0), QPointF(100, 40 - 25 + 2));
    const QRectF bounds = band.boundingRect();
    EXPECT_NEAR(bounds.left(), 100, 1e-9);
    EXPECT_NEAR(bounds.right(), 900, 1e-9);
    EXPECT_GE(bounds.top(), 15 - 0.65 - 1e-9);
    EXPECT_LE(bounds.bottom(), 65 + 0.65 + 1e-9);
    EXPECT_LT(bounds.top(), 15); // the ripple reaches above the nominal edge

    // Reversed ends draw the same band.
    const QPainterPath reversed =
        MarkerHighlightShape::path({{0.9, 0.4}, {0.1, 0.4}}, QRectF(0, 0, 1000, 100), 50);
    EXPECT_EQ(band, reversed);

    // Below 1 the width counts as 1: a band a point high.
    const QRectF thin = MarkerHighlightShape::path({{0, 0.5}, {1, 0.5}}, box, 0.4).boundingRect();
    EXPECT_NEAR(thin.top(), 24.5, 0.05);
    EXPECT_NEAR(thin.bottom(), 25.5, 0.05);
}

TEST(MarkerHighlightShapePath, VertexCountFollowsLength) {
    // N + 1 vertices per long edge, of which the first of the top and the last of the bottom edge
    // coincide with a corner's end, plus the slanted right end and the closing line: 2N + 2.
    const auto lines = [](double length) {
        return countElements(MarkerHighlightShape::path({{0, 0.5}, {1, 0.5}}, QRectF(0, 0, length, 10), 10),
                             QPainterPath::LineToElement);
    };
    EXPECT_EQ(lines(3), 2 * 1 + 2);       // one segment
    EXPECT_EQ(lines(30), 2 * 10 + 2);     // ten segments
    EXPECT_EQ(lines(3000), 2 * 512 + 2);  // capped at 512
    EXPECT_EQ(lines(10000), 2 * 512 + 2); // still capped

    // A 3-point band insets its corners by at most a point.
    const QPainterPath shortBand = MarkerHighlightShape::path({{0, 0.5}, {1, 0.5}}, QRectF(0, 0, 3, 10), 10);
    EXPECT_EQ(point(shortBand, 0), QPointF(0, 5 - 5 + 0.8));
    const QPainterPath wide = MarkerHighlightShape::path({{0, 0.5}, {1, 0.5}}, QRectF(0, 0, 3, 10), 100);
    EXPECT_EQ(point(wide, 0), QPointF(0, 5 - 50 + 1));
}

TEST(HighlightPathCache, ReusesByPointsAndStandardisedRectAndEmptiesAbove300) {
    HighlightPathCache cache;
    const QList<QPointF> points{{0, 0}, {0.5, 1}, {1, 0}};
    const QPainterPath first = cache.path(points, QRectF(100, 50, -100, -50));
    EXPECT_EQ(first, HighlightShape::path(points, QRectF(0, 0, 100, 50)));
    cache.path(points, QRectF(0, 0, 100, 50));
    EXPECT_EQ(cache.count(), 1);

    for (int i = 0; i < 300; ++i)
        cache.path(points, QRectF(0, 0, 200 + i, 50));
    EXPECT_EQ(cache.count(), 301);
    cache.path(points, QRectF(0, 0, 10, 10));
    EXPECT_EQ(cache.count(), 1);
    cache.purge();
    EXPECT_EQ(cache.count(), 0);
}
