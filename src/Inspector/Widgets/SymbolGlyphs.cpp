/*
 * Draws named symbols in coordinates from 0 to 1, with the painter itself scaled onto the target
 * square. paintSymbolGlyph sets up that scale and a pen measured in the same units, then runs the
 * drawing found in a shared table, or paints a dot for a name that is not there. The
 * symbolGlyphIcon functions hand the same painting to drawnIcon as a callback. Drawings are free
 * to leave the pen or brush changed, because the save and restore around them put both back.
 */
#include "Inspector/Widgets/SymbolGlyphs.h"

#include "Platform/Widgets/DrawnIcon.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <functional>

namespace {

// Each drawing works in a unit square (0...1 both ways) scaled onto the target square.
using GlyphDrawing = std::function<void(QPainter&, const QColor&)>;

// The control points at 0.08 and 0.92 pull the lids halfway towards them, so the eye spans 0.29 to
// 0.71 at its middle. The pupil, from 0.36 to 0.64, fits inside. The brush has to be empty on
// entry for both shapes to stay hollow.
void eyeOutline(QPainter& p) {
    QPainterPath path;
    path.moveTo(0.06, 0.5);
    path.quadTo(0.5, 0.08, 0.94, 0.5);
    path.quadTo(0.5, 0.92, 0.06, 0.5);
    p.drawPath(path);
    p.drawEllipse(QPointF(0.5, 0.5), 0.14, 0.14);
}

// Draws the body first, then the shackle standing on its top edge at 0.46. The two flags are
// independent: one fills the body, the other opens the shackle.
void lockBody(QPainter& p, const QColor& color, bool filled, bool open) {
    const QRectF body(0.2, 0.46, 0.6, 0.44);
    if (filled) {
        p.setBrush(color);
    }
    p.drawRoundedRect(body, 0.06, 0.06);
    // drawPath would fill the arch of the shackle if the body's brush were still set.
    p.setBrush(Qt::NoBrush);
    QPainterPath shackle;
    shackle.moveTo(0.32, 0.46);
    shackle.lineTo(0.32, 0.3);
    // Starts at the left of the circle, at 180 degrees, and runs clockwise over the top to the
    // right side at x = 0.68.
    shackle.arcTo(QRectF(0.32, 0.1, 0.36, 0.36), 180, -180);
    shackle.lineTo(0.68, open ? 0.3 : 0.46);
    if (open) {
        // An open lock replaces the path built so far. Its arc stops 30 degrees short of the right
        // side, near (0.66, 0.19), and has no right leg, so a gap remains above the body.
        shackle = QPainterPath();
        shackle.moveTo(0.32, 0.46);
        shackle.lineTo(0.32, 0.3);
        shackle.arcTo(QRectF(0.32, 0.1, 0.36, 0.36), 180, -150);
    }
    p.drawPath(shackle);
}

// Draws three sheets from the top down and fills the one whose index is given: 0 is the top sheet,
// 2 the bottom one. An index that matches none, such as -1, leaves all three as outlines.
void layerStack(QPainter& p, const QColor& color, int filledLayer) {
    for (int i = 0; i < 3; ++i) {
        QPainterPath sheet;
        // The sheets are centred on 0.28, 0.48 and 0.68 and reach 0.16 up and down, so neighbours
        // overlap by 0.12. Later sheets are painted over earlier ones.
        const double y = 0.28 + i * 0.2;
        sheet.moveTo(0.5, y - 0.16);
        sheet.lineTo(0.9, y);
        sheet.lineTo(0.5, y + 0.16);
        sheet.lineTo(0.1, y);
        sheet.closeSubpath();
        // Set afresh in each round, so the fill does not carry over to the next sheet.
        p.setBrush(i == filledLayer ? QBrush(color) : QBrush(Qt::NoBrush));
        p.drawPath(sheet);
    }
    p.setBrush(Qt::NoBrush);
}

// With horizontal set, the bars lie flat against an upright guide; without it the whole picture is
// transposed. The position is 0 for the left or top, 1 for the centre and 2 for the right or
// bottom.
void alignLines(QPainter& p, const QColor& color, bool horizontal, int where) {
    // A guide line and two bars lined up against it.
    const double at = where == 0 ? 0.1 : where == 1 ? 0.5 : 0.9;
    // The left edge of 0 is a placeholder that moveLeft replaces below. The lengths differ so that
    // the aligned edge can be told from the loose one.
    const QRectF bars[] = {QRectF(0, 0.2, 0.6, 0.22), QRectF(0, 0.58, 0.4, 0.22)};
    for (QRectF bar : bars) {
        const double length = bar.width();
        // The bar of length 0.6 covers 0.1 to 0.7, 0.2 to 0.8 or 0.3 to 0.9, depending on the
        // position.
        const double start = where == 0 ? at : where == 1 ? at - length / 2 : at - length;
        bar.moveLeft(start);
        if (!horizontal) {
            // Swaps the axes, so the placement above is worked out once for both directions: a bar
            // at (0.1, 0.2) of 0.6 by 0.22 becomes one at (0.2, 0.1) of 0.22 by 0.6.
            bar = QRectF(bar.top(), bar.left(), bar.height(), bar.width());
        }
        p.fillRect(bar, color);
    }
    if (horizontal) {
        p.drawLine(QPointF(at, 0.06), QPointF(at, 0.94));
    } else {
        p.drawLine(QPointF(0.06, at), QPointF(0.94, at));
    }
}

const QHash<QString, GlyphDrawing>& symbolDrawings() {
    // Filled on the first call and kept, so later lookups share one table.
    static const QHash<QString, GlyphDrawing> table = [] {
        QHash<QString, GlyphDrawing> t;
        t.insert(QStringLiteral("eye"), [](QPainter& p, const QColor&) { eyeOutline(p); });
        t.insert(QStringLiteral("eye.slash"), [](QPainter& p, const QColor&) {
            eyeOutline(p);
            p.drawLine(QPointF(0.14, 0.1), QPointF(0.86, 0.9));
        });
        t.insert(QStringLiteral("lock.fill"),
                 [](QPainter& p, const QColor& c) { lockBody(p, c, true, false); });
        t.insert(QStringLiteral("lock.open"),
                 [](QPainter& p, const QColor& c) { lockBody(p, c, false, true); });
        t.insert(QStringLiteral("photo"), [](QPainter& p, const QColor&) {
            p.drawRoundedRect(QRectF(0.08, 0.18, 0.84, 0.64), 0.08, 0.08);
            QPainterPath hills;
            hills.moveTo(0.12, 0.76);
            hills.lineTo(0.38, 0.5);
            hills.lineTo(0.56, 0.66);
            hills.lineTo(0.68, 0.56);
            hills.lineTo(0.88, 0.76);
            p.drawPath(hills);
            p.drawEllipse(QPointF(0.68, 0.36), 0.06, 0.06);
        });
        t.insert(QStringLiteral("textformat"), [](QPainter& p, const QColor&) {
            p.drawLine(QPointF(0.12, 0.2), QPointF(0.62, 0.2));
            p.drawLine(QPointF(0.37, 0.2), QPointF(0.37, 0.82));
            p.drawLine(QPointF(0.56, 0.48), QPointF(0.9, 0.48));
            p.drawLine(QPointF(0.73, 0.48), QPointF(0.73, 0.82));
        });
        t.insert(QStringLiteral("face.smiling"), [](QPainter& p, const QColor& c) {
            p.drawEllipse(QRectF(0.1, 0.1, 0.8, 0.8));
            // Sweeps anticlockwise from 200 to 340 degrees, through the bottom of the circle,
            // which gives the smile.
            p.drawArc(QRectF(0.3, 0.3, 0.4, 0.4), 200 * 16, 140 * 16);
            // Set after the outline is drawn, so the face stays hollow and the eyes are filled.
            p.setBrush(c);
            p.drawEllipse(QPointF(0.38, 0.4), 0.04, 0.04);
            p.drawEllipse(QPointF(0.62, 0.4), 0.04, 0.04);
        });
        t.insert(QStringLiteral("arrow.up.right"), [](QPainter& p, const QColor&) {
            p.drawLine(QPointF(0.18, 0.82), QPointF(0.82, 0.18));
            p.drawPolyline(QPolygonF({QPointF(0.4, 0.18), QPointF(0.82, 0.18), QPointF(0.82, 0.6)}));
        });
        t.insert(QStringLiteral("line.diagonal"),
                 [](QPainter& p, const QColor&) { p.drawLine(QPointF(0.16, 0.84), QPointF(0.84, 0.16)); });
        t.insert(QStringLiteral("highlighter"), [](QPainter& p, const QColor& c) {
            QColor band = c;
            // Multiplies the colour's own opacity, so a faded colour gives a fainter band: 0.5
            // becomes 0.2.
            band.setAlphaF(0.4 * c.alphaF());
            p.fillRect(QRectF(0.08, 0.4, 0.84, 0.26), band);
            p.drawLine(QPointF(0.08, 0.8), QPointF(0.92, 0.8));
        });
        t.insert(QStringLiteral("pencil.tip"), [](QPainter& p, const QColor&) {
            QPainterPath path;
            path.moveTo(0.12, 0.78);
            path.cubicTo(0.35, 0.2, 0.55, 0.95, 0.88, 0.22);
            p.drawPath(path);
        });
        t.insert(QStringLiteral("number.circle"), [](QPainter& p, const QColor&) {
            p.drawEllipse(QRectF(0.1, 0.1, 0.8, 0.8));
            // The numeral is drawn as strokes, a short flag and then the stem, so it needs no font
            // at this scale.
            p.drawPolyline(QPolygonF({QPointF(0.42, 0.36), QPointF(0.54, 0.28), QPointF(0.54, 0.72)}));
        });
        t.insert(QStringLiteral("rectangle"),
                 [](QPainter& p, const QColor&) { p.drawRect(QRectF(0.1, 0.22, 0.8, 0.56)); });
        t.insert(QStringLiteral("rectangle.dashed"), [](QPainter& p, const QColor&) {
            QPen pen = p.pen();
            // Dash lengths count in pen widths. The round caps add half a width at each end, so a
            // dash shows as about 3 widths with a gap of 1.
            pen.setDashPattern({2, 2});
            p.setPen(pen);
            p.drawRect(QRectF(0.1, 0.22, 0.8, 0.56));
        });
        t.insert(QStringLiteral("circle"),
                 [](QPainter& p, const QColor&) { p.drawEllipse(QRectF(0.12, 0.12, 0.76, 0.76)); });
        t.insert(QStringLiteral("plus.magnifyingglass"), [](QPainter& p, const QColor&) {
            p.drawEllipse(QRectF(0.1, 0.1, 0.56, 0.56));
            // The handle begins on the rim: (0.58, 0.58) is about 0.28 from the lens's centre at
            // (0.38, 0.38), which is its radius.
            p.drawLine(QPointF(0.58, 0.58), QPointF(0.9, 0.9));
            p.drawLine(QPointF(0.26, 0.38), QPointF(0.5, 0.38));
            p.drawLine(QPointF(0.38, 0.26), QPointF(0.38, 0.5));
        });
        t.insert(QStringLiteral("align.horizontal.left"),
                 [](QPainter& p, const QColor& c) { alignLines(p, c, true, 0); });
        t.insert(QStringLiteral("align.horizontal.center"),
                 [](QPainter& p, const QColor& c) { alignLines(p, c, true, 1); });
        t.insert(QStringLiteral("align.horizontal.right"),
                 [](QPainter& p, const QColor& c) { alignLines(p, c, true, 2); });
        t.insert(QStringLiteral("align.vertical.top"),
                 [](QPainter& p, const QColor& c) { alignLines(p, c, false, 0); });
        t.insert(QStringLiteral("align.vertical.center"),
                 [](QPainter& p, const QColor& c) { alignLines(p, c, false, 1); });
        t.insert(QStringLiteral("align.vertical.bottom"),
                 [](QPainter& p, const QColor& c) { alignLines(p, c, false, 2); });
        t.insert(QStringLiteral("macwindow"), [](QPainter& p, const QColor& c) {
            p.drawRoundedRect(QRectF(0.08, 0.16, 0.84, 0.68), 0.08, 0.08);
            p.drawLine(QPointF(0.08, 0.34), QPointF(0.92, 0.34));
            // Set after the frame is drawn, which would otherwise be filled; the dots sit midway
            // between the top edge at 0.16 and the line at 0.34.
            p.setBrush(c);
            for (const double x : {0.18, 0.28, 0.38}) {
                p.drawEllipse(QPointF(x, 0.25), 0.03, 0.03);
            }
        });
        t.insert(QStringLiteral("globe"), [](QPainter& p, const QColor&) {
            p.drawEllipse(QRectF(0.1, 0.1, 0.8, 0.8));
            p.drawEllipse(QRectF(0.32, 0.1, 0.36, 0.8));
            p.drawLine(QPointF(0.1, 0.5), QPointF(0.9, 0.5));
        });
        t.insert(QStringLiteral("iphone"), [](QPainter& p, const QColor&) {
            p.drawRoundedRect(QRectF(0.28, 0.06, 0.44, 0.88), 0.1, 0.1);
            p.drawLine(QPointF(0.44, 0.16), QPointF(0.56, 0.16));
        });
        t.insert(QStringLiteral("laptopcomputer"), [](QPainter& p, const QColor&) {
            p.drawRoundedRect(QRectF(0.18, 0.2, 0.64, 0.46), 0.05, 0.05);
            p.drawLine(QPointF(0.06, 0.78), QPointF(0.94, 0.78));
        });
        t.insert(QStringLiteral("paintpalette"), [](QPainter& p, const QColor& c) {
            QPainterPath palette;
            palette.moveTo(0.5, 0.1);
            palette.cubicTo(0.95, 0.1, 0.98, 0.62, 0.76, 0.62);
            palette.cubicTo(0.58, 0.62, 0.62, 0.9, 0.46, 0.9);
            palette.cubicTo(0.2, 0.9, 0.06, 0.7, 0.06, 0.5);
            // The last curve ends at the starting point, which closes the outline without a
            // closing call.
            palette.cubicTo(0.06, 0.26, 0.26, 0.1, 0.5, 0.1);
            p.drawPath(palette);
            p.setBrush(c);
            for (const QPointF dot : {QPointF(0.3, 0.42), QPointF(0.46, 0.28), QPointF(0.66, 0.32)}) {
                p.drawEllipse(dot, 0.05, 0.05);
            }
        });
        t.insert(QStringLiteral("square.3.layers.3d"),
                 [](QPainter& p, const QColor& c) { layerStack(p, c, -1); });
        t.insert(QStringLiteral("square.3.layers.3d.top.filled"),
                 [](QPainter& p, const QColor& c) { layerStack(p, c, 0); });
        t.insert(QStringLiteral("square.3.layers.3d.bottom.filled"),
                 [](QPainter& p, const QColor& c) { layerStack(p, c, 2); });
        t.insert(QStringLiteral("plus.square.on.square"), [](QPainter& p, const QColor&) {
            p.drawRoundedRect(QRectF(0.3, 0.08, 0.62, 0.62), 0.08, 0.08);
            // Draws the part of the rear square that shows beside the front one. Both ends stop
            // 0.12 short of the front square, which begins at x = 0.3 and ends at y = 0.7.
            p.drawPolyline(QPolygonF({QPointF(0.18, 0.3), QPointF(0.08, 0.3), QPointF(0.08, 0.92),
                                      QPointF(0.7, 0.92), QPointF(0.7, 0.82)}));
            // The plus is centred on (0.61, 0.39), the middle of the front square, and has to move
            // with it.
            p.drawLine(QPointF(0.61, 0.22), QPointF(0.61, 0.56));
            p.drawLine(QPointF(0.44, 0.39), QPointF(0.78, 0.39));
        });
        t.insert(QStringLiteral("trash"), [](QPainter& p, const QColor&) {
            p.drawLine(QPointF(0.12, 0.22), QPointF(0.88, 0.22));
            p.drawPolyline(QPolygonF(
                {QPointF(0.38, 0.22), QPointF(0.38, 0.1), QPointF(0.62, 0.1), QPointF(0.62, 0.22)}));
            p.drawPolyline(
                QPolygonF({QPointF(0.2, 0.22), QPointF(0.26, 0.9), QPointF(0.74, 0.9), QPointF(0.8, 0.22)}));
        });
        t.insert(QStringLiteral("chevron.right"), [](QPainter& p, const QColor&) {
            p.drawPolyline(QPolygonF({QPointF(0.36, 0.16), QPointF(0.68, 0.5), QPointF(0.36, 0.84)}));
        });
        t.insert(QStringLiteral("arrow.down.right.and.arrow.up.left"), [](QPainter& p, const QColor&) {
            p.drawLine(QPointF(0.1, 0.1), QPointF(0.42, 0.42));
            // The corner of each head lies on the inner end of its line, so both arrows point
            // towards the middle.
            p.drawPolyline(QPolygonF({QPointF(0.18, 0.42), QPointF(0.42, 0.42), QPointF(0.42, 0.18)}));
            p.drawLine(QPointF(0.9, 0.9), QPointF(0.58, 0.58));
            p.drawPolyline(QPolygonF({QPointF(0.82, 0.58), QPointF(0.58, 0.58), QPointF(0.58, 0.82)}));
        });
        t.insert(QStringLiteral("plus"), [](QPainter& p, const QColor&) {
            p.drawLine(QPointF(0.5, 0.14), QPointF(0.5, 0.86));
            p.drawLine(QPointF(0.14, 0.5), QPointF(0.86, 0.5));
        });
        t.insert(QStringLiteral("swatchpalette"), [](QPainter& p, const QColor& c) {
            // A painter's palette: a round board with a thumb hole and three dabs of paint.
            QPainterPath board;
            board.addEllipse(QRectF(0.08, 0.1, 0.84, 0.8));
            QPainterPath hole;
            hole.addEllipse(QPointF(0.66, 0.64), 0.11, 0.11);
            // Cutting the hole out of the board gives one path whose stroke outlines both edges.
            p.drawPath(board.subtracted(hole));
            // Without a pen the dabs keep their radius of 0.075; a stroke would widen them by half
            // its width.
            p.setPen(Qt::NoPen);
            p.setBrush(c);
            for (const QPointF dab : {QPointF(0.32, 0.38), QPointF(0.55, 0.28), QPointF(0.32, 0.62)}) {
                p.drawEllipse(dab, 0.075, 0.075);
            }
        });
        return t;
    }();
    return table;
}

// Adapts a name to the callback that drawnIcon takes, filling the full side without a margin. The
// name is captured by value, because the callback can run after the caller's string is gone.
IconDrawing glyphDrawing(const QString& name) {
    return [name](QPainter& painter, int side, const QColor& color) {
        paintSymbolGlyph(painter, name, QRectF(0, 0, side, side), color);
    };
}

} // namespace

// Tells a real drawing from the dot that paintSymbolGlyph would paint for an unlisted name.
bool hasSymbolGlyph(const QString& name) {
    return symbolDrawings().contains(name);
}

// Paints the named drawing over the given rectangle and restores the painter afterwards. Width and
// height are scaled separately, so a rectangle that is not square stretches the symbol.
void paintSymbolGlyph(QPainter& painter, const QString& name, const QRectF& square, const QColor& color) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Moved before scaling, so the offset counts in the caller's units and is not multiplied by
    // the square's size.
    painter.translate(square.topLeft());
    painter.scale(square.width(), square.height());
    // The toolbar icons' line weight: 1.2 pixels or a fourteenth of the square, in unit terms.
    const double side = std::max(1.0, square.width());
    // The painter's scale multiplies the pen width, so the width is divided by the side first. A
    // side of 28 gives 2 / 28, which is drawn as 2 pixels; a side of 14 gives 1.2 / 14, drawn as
    // 1.2. The lower limit of 1 on the side keeps an empty square from dividing by zero.
    QPen pen(color, std::max(1.2, side / 14) / side, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    if (const auto it = symbolDrawings().constFind(name); it != symbolDrawings().cend()) {
        (*it)(painter, color);
    } else {
        painter.setBrush(color);
        painter.drawEllipse(QPointF(0.5, 0.5), 0.12, 0.12);
    }
    painter.restore();
}

QIcon symbolGlyphIcon(const QString& name, const QColor& color) {
    return drawnIcon(glyphDrawing(name), color);
}

// Gives no colour, which leaves the choice to drawnIcon.
QIcon symbolGlyphIcon(const QString& name) {
    return drawnIcon(glyphDrawing(name));
}
