#include "Rendering/NoteFixtures.h"
#include "Rendering/Painters/CalloutTailPainter.h"
#include "Rendering/Painters/TextNotePainter.h"
#include "support/GoldenImage.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

namespace {

const QColor red(235, 64, 52);

CanvasElement calloutNote(CalloutStyle style, QPointF position, QPointF target, bool plate = false) {
    CanvasElement note =
        measuredNote(QStringLiteral("Tail"), TextFontStyle::rounded, red, 20, position, plate);
    note.calloutStyle = style;
    note.calloutTarget = target;
    return note;
}

// The tail, then the note over it, as the canvas draws them.
void drawCallout(QPainter& painter, const CanvasElement& note, bool showShadow = true, bool withNote = true) {
    paintCalloutTail(painter, note, showShadow);
    if (!withNote) {
        return;
    }
    painter.save();
    enterElementBox(painter, note);
    paintTextNote(painter, note, QImage());
    painter.restore();
}

QImage drawnNote(const CanvasElement& note, bool showShadow = true, bool withNote = true) {
    QImage picture = blankPicture({200, 160});
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    drawCallout(painter, note, showShadow, withNote);
    return picture;
}

// The pixel holding a point.
QColor pixelUnder(const QImage& picture, QPointF point) {
    return picture.pixelColor(int(std::floor(point.x())), int(std::floor(point.y())));
}

TEST(CalloutTailGolden, LeaderAndBubbleNotes) {
    QImage sheet = blankPicture({400, 170}, 2);
    sheet.fill(QColor(232, 236, 242));
    QPainter painter(&sheet);
    painter.setRenderHint(QPainter::Antialiasing);
    drawCallout(painter, calloutNote(CalloutStyle::leader, {70, 40}, {30, 140}));
    CanvasElement turned = calloutNote(CalloutStyle::leader, {190, 50}, {170, 150});
    turned.rotation = -0.3;
    turned.color = QColor(30, 120, 230);
    drawCallout(painter, turned);
    CanvasElement bubble = calloutNote(CalloutStyle::bubble, {320, 45}, {360, 150}, true);
    bubble.color = Qt::white;
    drawCallout(painter, bubble);
    painter.end();
    EXPECT_TRUE(matchesGolden(sheet, QStringLiteral("rendering/callout_tails"), {3, 40}));
}

TEST(CalloutTail, LeaderRunsFromTheBoxEdgeToADotOnTheTarget) {
    // Font size 20: a line 2 wide (the minimum) and a dot 6 across.
    const CanvasElement note = calloutNote(CalloutStyle::leader, {100, 40}, {100, 140});
    const double bottom = note.position.y() + note.size.height() / 2;
    const QImage picture = drawnNote(note, false);
    EXPECT_EQ(pixelUnder(picture, {100.5, (bottom + 140) / 2}), red) << "on the line";
    EXPECT_EQ(pixelUnder(picture, {101.5, 140.5}), red) << "inside the dot";
    EXPECT_EQ(pixelUnder(picture, {104.5, 140.5}).alpha(), 0) << "beyond the dot";
    EXPECT_EQ(pixelUnder(picture, {102.5, (bottom + 140) / 2}).alpha(), 0) << "beside the line";
    EXPECT_EQ(pixelUnder(picture, {100.5, bottom + 1}), red) << "from the box edge";

    // A target inside the box draws no tail at all.
    CanvasElement inside = note;
    inside.calloutTarget = note.position + QPointF(5, 3);
    inside.kind.text.clear();
    QImage tail = blankPicture({200, 160});
    QPainter painter(&tail);
    paintCalloutTail(painter, inside, true);
    painter.end();
    EXPECT_EQ(tail, blankPicture({200, 160}));
}

TEST(CalloutTail, LeaderShadowFollowsTheSwitchAndTheBubbleHasNone) {
    const CanvasElement leader = calloutNote(CalloutStyle::leader, {100, 40}, {40, 140});
    const QPointF belowDot(40, 146); // past the dot's lower edge, within the shadow's reach
    EXPECT_GT(pixelUnder(drawnNote(leader, true), belowDot).alpha(), 10);
    EXPECT_EQ(pixelUnder(drawnNote(leader, false), belowDot).alpha(), 0);

    const CanvasElement bubble = calloutNote(CalloutStyle::bubble, {100, 40}, {40, 140});
    const QImage withShadow = drawnNote(bubble, true, false);
    EXPECT_EQ(withShadow, drawnNote(bubble, false, false));
    // Box and wedge fill as one dark area all the way from the box's centre to near the tip: no
    // hole where they overlap, no gap where the wedge leaves the box.
    const QPointF centre = bubble.position;
    const QPointF target = *bubble.calloutTarget;
    for (double t = 0; t <= 0.85; t += 0.05) {
        const QPointF point = centre + t * (target - centre);
        EXPECT_NEAR(pixelUnder(withShadow, point).alpha(), 184, 2) << point.x() << ", " << point.y();
    }
}

TEST(CalloutTail, TheBubbleReplacesTheNotesOwnPlate) {
    // A plated note in bubble style draws one plate only: the bubble's (72 % black), not two
    // overlapping ones.
    const CanvasElement bubble = calloutNote(CalloutStyle::bubble, {100, 40}, {40, 140}, true);
    const QPointF corner =
        bubble.position - QPointF(bubble.size.width() / 2 - 4, bubble.size.height() / 2 - 4);
    EXPECT_NEAR(pixelUnder(drawnNote(bubble), corner).alpha(), 184, 2);
}

TEST(CalloutTail, FadesWithTheNote) {
    CanvasElement note = calloutNote(CalloutStyle::bubble, {100, 40}, {40, 140});
    note.opacity = 0.5;
    const QPointF inWedge = note.position + 0.6 * (*note.calloutTarget - note.position);
    EXPECT_NEAR(pixelUnder(drawnNote(note, true, false), inWedge).alpha(), 92, 3);
}

} // namespace
