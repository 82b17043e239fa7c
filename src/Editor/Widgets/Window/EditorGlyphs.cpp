/*
 * Draws small symbols from lines and paths, with sizes given as fractions of the square's side so
 * that they scale to the space they get. The entry function saves the painter, centres a square in
 * the given rectangle, sets a round-ended pen and then draws the chosen symbol. Most shapes use an
 * inner square with a tenth of the side free around it, which leaves room for strokes and small
 * overhangs. Branches may change pen and brush freely, since the painter is restored at the end.
 */
#include "Editor/Widgets/Window/EditorGlyphs.h"

#include <QPainter>
#include <QPainterPath>

namespace {

// Two arrows pointing away from each other along the diagonal.
QPainterPath fitArrows(const QRectF& r) {
    QPainterPath path;
    const double a = r.width() * 0.32;
    path.moveTo(r.topLeft() + QPointF(a, 0));
    path.lineTo(r.topLeft());
    path.lineTo(r.topLeft() + QPointF(0, a));
    path.moveTo(r.topLeft());
    // The shaft stops 8 percent of the size before the centre; the other arrow does the same, so a
    // gap remains between them.
    path.lineTo(r.center() - QPointF(r.width() * 0.08, r.height() * 0.08));
    path.moveTo(r.bottomRight() - QPointF(a, 0));
    path.lineTo(r.bottomRight());
    path.lineTo(r.bottomRight() - QPointF(0, a));
    path.moveTo(r.bottomRight());
    path.lineTo(r.center() + QPointF(r.width() * 0.08, r.height() * 0.08));
    return path;
}

// A four-pointed star of the given radius, its sides curved inwards.
QPainterPath fourPointStar(QPointF centre, double radius) {
    QPainterPath path;
    // How far the curves' control points lie from the centre on both axes; a smaller value gives
    // thinner points. With radius 10, the side from (0, -10) to (10, 0) is pulled towards (1.8,
    // -1.8) and passes (3.4, -3.4), where a straight side would pass (5, -5).
    const double waist = radius * 0.18;
    path.moveTo(centre + QPointF(0, -radius));
    path.quadTo(centre + QPointF(waist, -waist), centre + QPointF(radius, 0));
    path.quadTo(centre + QPointF(waist, waist), centre + QPointF(0, radius));
    path.quadTo(centre + QPointF(-waist, waist), centre + QPointF(-radius, 0));
    path.quadTo(centre + QPointF(-waist, -waist), centre + QPointF(0, -radius));
    return path;
}

} // namespace

void paintEditorGlyph(QPainter& painter, EditorGlyph glyph, const QRectF& square, const QColor& color) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The shorter side decides: a 40 by 20 rectangle gives a 20 by 20 square that starts 10 in
    // from the left.
    const double s = std::min(square.width(), square.height());
    const QRectF r(square.center() - QPointF(s / 2, s / 2), QSizeF(s, s));
    // The stroke grows with the symbol, 2 wide at a side of 28, but stays at 1.2 below a side of
    // about 17 so that small symbols remain visible.
    QPen pen(color, std::max(1.2, s / 14), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    const QRectF inner = r.adjusted(s * 0.1, s * 0.1, -s * 0.1, -s * 0.1);
    switch (glyph) {
    case EditorGlyph::captureArea: {
        // Corner brackets around a small dot.
        const double a = inner.width() * 0.28;
        QPainterPath path;
        for (const QPointF& corner :
             {inner.topLeft(), inner.topRight(), inner.bottomRight(), inner.bottomLeft()}) {
            // Both arms must point inwards, so the sign depends on which side of the centre the
            // corner lies: a left corner gets +a, a right corner -a.
            const double dx = corner.x() < inner.center().x() ? a : -a;
            const double dy = corner.y() < inner.center().y() ? a : -a;
            path.moveTo(corner + QPointF(dx, 0));
            path.lineTo(corner);
            path.lineTo(corner + QPointF(0, dy));
        }
        painter.drawPath(path);
        painter.setBrush(color);
        painter.drawEllipse(inner.center(), s * 0.05, s * 0.05);
        break;
    }
    case EditorGlyph::captureWindow: {
        const QRectF window = inner.adjusted(0, s * 0.08, 0, -s * 0.08);
        painter.drawRoundedRect(window, s * 0.08, s * 0.08);
        // The line below the top edge marks off a title bar.
        painter.drawLine(QPointF(window.left(), window.top() + s * 0.18),
                         QPointF(window.right(), window.top() + s * 0.18));
        break;
    }
    case EditorGlyph::captureScreen: {
        const QRectF screen = inner.adjusted(0, s * 0.02, 0, -s * 0.22);
        painter.drawRoundedRect(screen, s * 0.06, s * 0.06);
        // The stand fills the room left under the screen: a post 0.18 of the side long, ending on
        // a foot 0.36 wide.
        painter.drawLine(QPointF(r.center().x(), screen.bottom()),
                         QPointF(r.center().x(), inner.bottom() - s * 0.04));
        painter.drawLine(QPointF(r.center().x() - s * 0.18, inner.bottom() - s * 0.04),
                         QPointF(r.center().x() + s * 0.18, inner.bottom() - s * 0.04));
        break;
    }
    case EditorGlyph::importPicture: {
        const QRectF photo = inner.adjusted(0, s * 0.1, -s * 0.16, -s * 0.06);
        painter.drawRoundedRect(photo, s * 0.06, s * 0.06);
        QPainterPath hills;
        // The path is left open, so the hill has a peak and two slopes but no base line.
        hills.moveTo(photo.left() + s * 0.06, photo.bottom() - s * 0.06);
        hills.lineTo(photo.left() + photo.width() * 0.4, photo.top() + photo.height() * 0.45);
        hills.lineTo(photo.right() - s * 0.06, photo.bottom() - s * 0.06);
        painter.drawPath(hills);
        // The plus reaches beyond the inner square but stays in the outer one: with a side of 20
        // its right arm ends 1.2 past the inner edge, and the margin there is 2.
        const QPointF plus(inner.right() - s * 0.06, inner.top() + s * 0.1);
        painter.drawLine(plus - QPointF(s * 0.12, 0), plus + QPointF(s * 0.12, 0));
        painter.drawLine(plus - QPointF(0, s * 0.12), plus + QPointF(0, s * 0.12));
        break;
    }
    case EditorGlyph::paste: {
        const QRectF board = inner.adjusted(s * 0.08, s * 0.06, -s * 0.08, 0);
        painter.drawRoundedRect(board, s * 0.07, s * 0.07);
        // The clip straddles the board's top edge, from 0.06 of the side above it to 0.08 below.
        painter.drawRoundedRect(
            QRectF(board.center().x() - s * 0.14, board.top() - s * 0.06, s * 0.28, s * 0.14), s * 0.04,
            s * 0.04);
        break;
    }
    case EditorGlyph::fitCanvas:
        painter.drawPath(fitArrows(inner));
        break;
    case EditorGlyph::noBackground:
        painter.drawEllipse(inner.center(), inner.width() * 0.4, inner.width() * 0.4);
        // The slash ends 0.28 of the width from the centre on both axes, a distance of about
        // 0.396, so it just meets the ring of radius 0.4.
        painter.drawLine(inner.center() + QPointF(-inner.width() * 0.28, inner.width() * 0.28),
                         inner.center() + QPointF(inner.width() * 0.28, -inner.width() * 0.28));
        break;
    case EditorGlyph::keyboard: {
        // A key board: a rounded plate, two rows of keys and a space bar.
        const QRectF plate(r.left() + s * 0.04, r.top() + s * 0.2, s * 0.92, s * 0.6);
        painter.drawRoundedRect(plate, s * 0.1, s * 0.1);
        // A point drawn with a round cap is a dot as wide as the pen, so the pen width sets the
        // size of the keys.
        painter.setPen(QPen(color, std::max(1.4, s / 9), Qt::SolidLine, Qt::RoundCap));
        for (int row = 0; row < 2; ++row) {
            for (int column = 0; column < 5; ++column) {
                // Five columns run from 0.16 to 0.84 of the width, which centres them. The rows
                // lie at 0.28 and 0.52 of the height, and the space bar follows one step further
                // at 0.76.
                const QPointF key(plate.left() + plate.width() * (0.16 + column * 0.17),
                                  plate.top() + plate.height() * (0.28 + row * 0.24));
                painter.drawPoint(key);
            }
        }
        painter.drawLine(QPointF(plate.left() + plate.width() * 0.3, plate.top() + plate.height() * 0.76),
                         QPointF(plate.left() + plate.width() * 0.7, plate.top() + plate.height() * 0.76));
        break;
    }
    case EditorGlyph::sparkles:
        // Three four-pointed stars, the largest low on the left.
        painter.setPen(Qt::NoPen);
        painter.setBrush(color);
        // The stars are placed in the outer square, as they have no stroke that needs a margin.
        // The largest spans 0.02 to 0.74 across and 0.24 to 0.96 down.
        painter.drawPath(fourPointStar(r.topLeft() + QPointF(s * 0.38, s * 0.6), s * 0.36));
        painter.drawPath(fourPointStar(r.topLeft() + QPointF(s * 0.78, s * 0.24), s * 0.2));
        painter.drawPath(fourPointStar(r.topLeft() + QPointF(s * 0.8, s * 0.78), s * 0.14));
        break;
    case EditorGlyph::lightbulb: {
        // A bulb over a two-line base.
        const QPointF centre(r.center().x(), r.top() + s * 0.38);
        const double radius = s * 0.28;
        QPainterPath bulb;
        bulb.moveTo(centre + QPointF(-radius * 0.55, radius * 1.25));
        bulb.lineTo(centre + QPointF(-radius * 0.62, radius * 0.82));
        // Angles run counter-clockwise from the right, so 235 is at the lower left, and the
        // negative sweep goes clockwise over the top to -55 at the lower right. The 70 degrees
        // left open at the bottom are where the neck joins.
        bulb.arcTo(QRectF(centre - QPointF(radius, radius), QSizeF(2 * radius, 2 * radius)), 235, -290);
        bulb.lineTo(centre + QPointF(radius * 0.55, radius * 1.25));
        painter.drawPath(bulb);
        painter.drawLine(centre + QPointF(-radius * 0.5, radius * 1.6),
                         centre + QPointF(radius * 0.5, radius * 1.6));
        painter.drawLine(centre + QPointF(-radius * 0.3, radius * 1.95),
                         centre + QPointF(radius * 0.3, radius * 1.95));
        break;
    }
    case EditorGlyph::cross:
        // The strokes start 0.22 of the side in from the edges: the inner margin of 0.1 plus 0.12.
        painter.drawLine(inner.topLeft() + QPointF(s * 0.12, s * 0.12),
                         inner.bottomRight() - QPointF(s * 0.12, s * 0.12));
        painter.drawLine(inner.topRight() + QPointF(-s * 0.12, s * 0.12),
                         inner.bottomLeft() + QPointF(s * 0.12, -s * 0.12));
        break;
    }
    painter.restore();
}
