#include "Rendering/Geometry/CalloutGeometry.h"

#include <QImage>
#include <QPainter>
#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

namespace {

void expectPointNear(const QPointF& actual, const QPointF& expected) {
    EXPECT_NEAR(actual.x(), expected.x(), 1e-6);
    EXPECT_NEAR(actual.y(), expected.y(), 1e-6);
}

const CalloutNoteBox note{{200, 100}, {100, 40}, 0, 20};

} // namespace

TEST(CalloutAnchor, LeavesTheBoxWhereTheRayToTheTargetCrossesItsEdge) {
    EXPECT_FALSE(calloutAnchor(note, {220, 110}).has_value());          // inside
    EXPECT_FALSE(calloutAnchor(note, {250, 100}).has_value());          // on the edge
    expectPointNear(*calloutAnchor(note, {250.5, 100}), {250, 100});    // just outside the right edge
    expectPointNear(*calloutAnchor(note, {200, 0}), {200, 80});         // straight above: top middle
    expectPointNear(*calloutAnchor(note, {200.0005, 100}), {200, 100}); // at the centre
    expectPointNear(*calloutAnchor(note, {400, 300}), {220, 120});      // toward bottom right hits the bottom
}

TEST(CalloutAnchor, FollowsTheRotatedBox) {
    CalloutNoteBox turned = note;
    turned.rotation = std::numbers::pi / 2;
    // Rotated a quarter turn, the box's local top edge faces right on the canvas: the long sides
    // are now vertical, 20 points either side of the centre.
    expectPointNear(*calloutAnchor(turned, {400, 100}), {220, 100});
    expectPointNear(*calloutAnchor(turned, {200, 300}), {200, 150});
}

TEST(CalloutLeader, WidthScalesWithTheFontAboveTwoPoints) {
    EXPECT_EQ(calloutLeaderWidth(10), 2);
    EXPECT_EQ(calloutLeaderWidth(50), 4);
    EXPECT_EQ(defaultCalloutTarget({200, 100}, {100, 40}), QPointF(160, 164));
}

TEST(CalloutBubble, BoxAndWedgeFillAsOneArea) {
    // Target inside or at the centre: just the box.
    const QPainterPath plain = calloutBubblePath(note, {210, 100});
    EXPECT_EQ(plain.boundingRect(), QRectF(150, 80, 100, 40));

    for (const QPointF target : {QPointF(200, 300), QPointF(450, 60), QPointF(0, 0), QPointF(200, -200)}) {
        const QPainterPath bubble = calloutBubblePath(note, target);
        QImage image(500, 500, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.translate(0, 250);
        painter.fillPath(bubble, Qt::black);
        painter.end();
        // The wedge base starts 35 % of the way from the centre: that point lies inside both the
        // box and the wedge, and must be filled, as must the box centre.
        const QPointF base = QPointF(200, 100) + 0.35 * (target - QPointF(200, 100));
        const QPointF inBoth = QPointF(200, 100) + 0.15 * (target - QPointF(200, 100));
        for (const QPointF probe : {QPointF(200, 100), base, inBoth}) {
            if (!QRectF(150, 80, 100, 40).contains(probe))
                continue;
            EXPECT_EQ(qAlpha(image.pixel(qRound(probe.x()), qRound(probe.y()) + 250)), 255)
                << target.x() << "," << target.y();
        }
        EXPECT_TRUE(bubble.boundingRect().adjusted(-0.5, -0.5, 0.5, 0.5).contains(target));
    }
}

TEST(CalloutBubble, SmallNotesKeepTheMinimumWedgeAndCornerLimits) {
    // Font 10: half base 6, so the wedge base is 12 points wide whatever the font.
    const CalloutNoteBox small{{0, 0}, {100, 40}, 0, 10};
    const QPointF nearTarget(0, 28);
    const QPainterPath near = calloutBubblePath(small, nearTarget);
    // The base at y = 0.35 * 28 = 9.8 lies well inside the box; at y = 24 the wedge is
    // 6 * (28 - 24) / (28 - 9.8) = 1.32 either side.
    EXPECT_TRUE(near.contains(QPointF(1.25, 24)));
    EXPECT_FALSE(near.contains(QPointF(1.4, 24)));
    // A far target would put the base outside the box (0.35 * 200 = 70), leaving the wedge apart
    // from it: the base stays halfway to the edge (y = 10) and the wedge leaves the box whole, at
    // y = 30 still 6 * 170 / 190 = 5.37 either side.
    const QPainterPath far = calloutBubblePath(small, {0, 200});
    EXPECT_TRUE(far.contains(QPointF(5.3, 30)));
    EXPECT_FALSE(far.contains(QPointF(5.45, 30)));
    for (double y = 19; y < 199; y += 2) {
        EXPECT_TRUE(far.contains(QPointF(0, y))) << "no gap between box and wedge at y = " << y;
    }

    // A 4 x 4 box rounds its corners by 2 points at most.
    const CalloutNoteBox tiny{{0, 0}, {4, 4}, 0, 40};
    const QPainterPath circle = calloutBubblePath(tiny, {0, 0});
    EXPECT_FALSE(circle.contains(QPointF(-1.9, -1.9)));
    EXPECT_TRUE(circle.contains(QPointF(0, -1.9)));
}
