/*
 * Draws named line symbols from a table of small vector drawings, whose coordinates run from 0 to
 * 1 and are scaled onto a square by Pen. paintStyleSymbol prepares the painter with a round-ended
 * stroke and an empty brush, then runs the drawing for the name or passes an unlisted name to
 * paintSymbolGlyph. The two icon functions reuse that painting, one through a drawnIcon callback
 * and one on a fixed pixmap. Drawings share the painter's state, so one that changes the pen or
 * brush puts it back before it goes on.
 */
#include "Inspector/Widgets/StyleSymbol.h"

#include "Inspector/Widgets/SymbolGlyphs.h"
#include "Platform/Widgets/DrawnIcon.h"

#include <QApplication>
#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <cmath>
#include <functional>

namespace {

// Draws in a unit square (0...1 each way, y down) scaled onto the symbol's square.
struct Pen {
    // Borrowed for the length of one drawing. Being a reference, it lets the const methods change
    // the brush and the font.
    QPainter& p;
    QRectF r;
    QColor color;

    // Maps a unit point to painter coordinates: in a square 12 wide starting at 2, x = 0.5 becomes
    // 2 + 6 = 8.
    QPointF at(double x, double y) const { return {r.left() + x * r.width(), r.top() + y * r.height()}; }
    QRectF box(double x, double y, double w, double h) const { return QRectF(at(x, y), at(x + w, y + h)); }
    void line(double x1, double y1, double x2, double y2) const { p.drawLine(at(x1, y1), at(x2, y2)); }
    // Strokes the points in order, joining the last to the first when closed. The brush is set
    // even for an unfilled shape, because drawPath would fill an open path too, and it is left
    // empty for the strokes that follow.
    void poly(std::initializer_list<QPointF> points, bool closed = false, bool filled = false) const {
        QPainterPath path;
        bool first = true;
        for (const QPointF& q : points) {
            first ? path.moveTo(at(q.x(), q.y())) : path.lineTo(at(q.x(), q.y()));
            first = false;
        }
        if (closed) {
            path.closeSubpath();
        }
        p.setBrush(filled ? QBrush(color) : Qt::NoBrush);
        p.drawPath(path);
        p.setBrush(Qt::NoBrush);
    }
    // Fills a box whose radius is a fraction of the symbol's width: 0.12 in a 12-pixel square is
    // 1.44 pixels. The current pen strokes the edge as well, so the shape grows by half a line
    // width on each side.
    void fillBox(double x, double y, double w, double h, double radius = 0) const {
        p.setBrush(color);
        p.drawRoundedRect(box(x, y, w, h), radius * r.width(), radius * r.width());
        p.setBrush(Qt::NoBrush);
    }
    // Sets no brush of its own, so it comes out hollow only while the brush is empty, as the other
    // methods leave it.
    void frame(double x, double y, double w, double h, double radius = 0) const {
        p.drawRoundedRect(box(x, y, w, h), radius * r.width(), radius * r.width());
    }
    void ellipse(double x, double y, double w, double h, bool filled = false) const {
        p.setBrush(filled ? QBrush(color) : Qt::NoBrush);
        p.drawEllipse(box(x, y, w, h));
        p.setBrush(Qt::NoBrush);
    }
    void head(double x, double y, double dx, double dy) const {
        // An open arrowhead at (x, y) pointing along (dx, dy).
        const double len = std::hypot(dx, dy);
        const double ux = dx / len, uy = dy / len;
        const double s = 0.24;
        poly({{x - s * (ux + uy * 0.8), y - s * (uy - ux * 0.8)},
              {x, y},
              {x - s * (ux - uy * 0.8), y - s * (uy + ux * 0.8)}});
    }
    // Centres the text in the whole square. The size is a fraction of the height, cut to whole
    // pixels and at least 6: at a height of 12, 0.75 gives 9 and 0.95 gives 11. The changed font
    // stays on the painter until paintStyleSymbol restores it.
    void text(const QString& t, double size, bool bold = false, bool italic = false) const {
        QFont font = p.font();
        font.setPixelSize(std::max(6, int(size * r.height())));
        font.setBold(bold);
        font.setItalic(italic);
        p.setFont(font);
        p.drawText(r, Qt::AlignCenter, t);
    }
};

using Drawing = std::function<void(const Pen&)>;

// Draws four lines of text, aligned left for 0, centred for 1 and right for anything else. The
// line of width 0.55 starts at 0.1, 0.225 or 0.35 respectively.
void textLines(const Pen& d, int alignment) {
    // The widths differ so that the alignment shows; the 0.8 lines fill the span from 0.1 to 0.9
    // in all three cases.
    const double widths[] = {0.8, 0.55, 0.8, 0.45};
    for (int i = 0; i < 4; ++i) {
        const double w = widths[i];
        const double x = alignment == 0 ? 0.1 : alignment == 1 ? 0.5 - w / 2 : 0.9 - w;
        d.line(x, 0.2 + i * 0.2, x + w, 0.2 + i * 0.2);
    }
}

// The table is built on the first call and shared from then on. Its drawings capture nothing and
// take all they need from the Pen, so one entry serves any size and colour.
const QHash<QString, Drawing>& drawings() {
    static const QHash<QString, Drawing> table{
        {"arrow.turn.up.right",
         [](const Pen& d) {
             d.poly({{0.2, 0.9}, {0.2, 0.45}, {0.8, 0.45}});
             d.poly({{0.6, 0.25}, {0.8, 0.45}, {0.6, 0.65}});
         }},
        {"scribble.variable",
         [](const Pen& d) {
             QPainterPath path(d.at(0.1, 0.7));
             path.cubicTo(d.at(0.3, 0.1), d.at(0.4, 0.9), d.at(0.55, 0.4));
             path.cubicTo(d.at(0.65, 0.1), d.at(0.8, 0.8), d.at(0.9, 0.3));
             d.p.drawPath(path);
         }},
        {"arrow.right",
         [](const Pen& d) {
             // The shaft ends at 0.85, inside the filled head, so that its round cap does not
             // stick out past the tip at 0.9.
             d.line(0.1, 0.5, 0.85, 0.5);
             d.poly({{0.6, 0.28}, {0.9, 0.5}, {0.6, 0.72}}, true, true);
         }},
        {"chevron.left",
         [](const Pen& d) {
             d.poly({{0.65, 0.15}, {0.3, 0.5}, {0.65, 0.85}});
         }},
        {"chevron.up",
         [](const Pen& d) {
             d.poly({{0.15, 0.65}, {0.5, 0.3}, {0.85, 0.65}});
         }},
        {"chevron.down",
         [](const Pen& d) {
             d.poly({{0.15, 0.35}, {0.5, 0.7}, {0.85, 0.35}});
         }},
        {"arrow.left.and.right",
         [](const Pen& d) {
             d.line(0.1, 0.5, 0.9, 0.5);
             d.poly({{0.3, 0.3}, {0.1, 0.5}, {0.3, 0.7}});
             d.poly({{0.7, 0.3}, {0.9, 0.5}, {0.7, 0.7}});
         }},
        {"arrow.right.circle",
         [](const Pen& d) {
             d.ellipse(0.05, 0.05, 0.9, 0.9);
             d.line(0.25, 0.5, 0.72, 0.5);
             d.poly({{0.55, 0.33}, {0.72, 0.5}, {0.55, 0.67}});
         }},
        {"arrowshape.right.fill",
         [](const Pen& d) {
             // The outline is mirrored about y = 0.5: the shaft runs from 0.35 to 0.65 and the
             // head from 0.12 to 0.88. A change to one half needs the same change in the other.
             d.poly({{0.05, 0.35},
                     {0.5, 0.35},
                     {0.5, 0.12},
                     {0.95, 0.5},
                     {0.5, 0.88},
                     {0.5, 0.65},
                     {0.05, 0.65}},
                    true, true);
         }},
        {"square", [](const Pen& d) { d.frame(0.12, 0.12, 0.76, 0.76, 0.12); }},
        {"square.fill", [](const Pen& d) { d.fillBox(0.12, 0.12, 0.76, 0.76, 0.12); }},
        {"square.inset.filled",
         [](const Pen& d) {
             d.frame(0.08, 0.08, 0.84, 0.84, 0.14);
             // The inner box ends at 0.76 and the frame at 0.92, which leaves the same 0.16
             // between them as on the left and at the top.
             d.fillBox(0.24, 0.24, 0.52, 0.52, 0.06);
         }},
        {"rectangle.fill", [](const Pen& d) { d.fillBox(0.05, 0.22, 0.9, 0.56, 0.1); }},
        {"circle.lefthalf.filled",
         [](const Pen& d) {
             d.ellipse(0.08, 0.08, 0.84, 0.84);
             d.p.setBrush(d.color);
             // Qt counts angles in sixteenths of a degree, anticlockwise from the right. Starting
             // at 90 degrees and sweeping 180 goes from the top through the left to the bottom,
             // which fills the left half.
             d.p.drawPie(d.box(0.08, 0.08, 0.84, 0.84), 90 * 16, 180 * 16);
             d.p.setBrush(Qt::NoBrush);
         }},
        {"seal.fill",
         [](const Pen& d) {
             QPainterPath star;
             // Twenty-four points 15 degrees apart alternate between the radii 0.46 and 0.36,
             // which makes twelve teeth. An odd number of points would put two equal radii side by
             // side where the path closes.
             for (int i = 0; i < 24; ++i) {
                 const double a = i * M_PI / 12;
                 const double rad = i % 2 ? 0.36 : 0.46;
                 const QPointF q = d.at(0.5 + rad * std::cos(a), 0.5 + rad * std::sin(a));
                 i ? star.lineTo(q) : star.moveTo(q);
             }
             star.closeSubpath();
             d.p.setBrush(d.color);
             d.p.drawPath(star);
             d.p.setBrush(Qt::NoBrush);
         }},
        {"textformat.size", [](const Pen& d) { d.text(QStringLiteral("aA"), 0.75); }},
        {"signature",
         [](const Pen& d) {
             QPainterPath path(d.at(0.05, 0.7));
             path.cubicTo(d.at(0.25, 0.0), d.at(0.35, 0.2), d.at(0.3, 0.7));
             path.cubicTo(d.at(0.5, 0.3), d.at(0.6, 0.6), d.at(0.95, 0.5));
             d.p.drawPath(path);
             d.line(0.1, 0.88, 0.9, 0.88);
         }},
        {"chevron.left.forwardslash.chevron.right",
         [](const Pen& d) {
             d.poly({{0.3, 0.25}, {0.05, 0.5}, {0.3, 0.75}});
             d.poly({{0.7, 0.25}, {0.95, 0.5}, {0.7, 0.75}});
             d.line(0.58, 0.15, 0.42, 0.85);
         }},
        {"drop",
         [](const Pen& d) {
             QPainterPath path(d.at(0.5, 0.05));
             path.cubicTo(d.at(0.7, 0.35), d.at(0.85, 0.5), d.at(0.85, 0.65));
             // The arc starts at the right of its box, at (0.85, 0.625), and the negative sweep
             // takes it clockwise through the bottom to (0.15, 0.625). arcTo bridges the small
             // step from the curve's end at 0.65 with a line, and the last curve climbs back to
             // the tip.
             path.arcTo(d.box(0.15, 0.3, 0.7, 0.65), 0, -180);
             path.cubicTo(d.at(0.15, 0.5), d.at(0.3, 0.35), d.at(0.5, 0.05));
             d.p.drawPath(path);
         }},
        {"squareshape.split.3x3",
         [](const Pen& d) {
             d.frame(0.1, 0.1, 0.8, 0.8, 0.08);
             // The lines fall on the thirds of the frame, at about 0.367 and 0.633. The frame is
             // square, so one value serves for both the column and the row.
             for (double v : {0.1 + 0.8 / 3, 0.1 + 1.6 / 3}) {
                 d.line(v, 0.1, v, 0.9);
                 d.line(0.1, v, 0.9, v);
             }
         }},
        {"cube.fill",
         [](const Pen& d) {
             d.poly({{0.5, 0.05}, {0.9, 0.27}, {0.9, 0.73}, {0.5, 0.95}, {0.1, 0.73}, {0.1, 0.27}}, true,
                    true);
         }},
        {"cube.transparent",
         [](const Pen& d) {
             d.poly({{0.5, 0.05}, {0.9, 0.27}, {0.9, 0.73}, {0.5, 0.95}, {0.1, 0.73}, {0.1, 0.27}}, true);
             // These two strokes add the three near edges, which meet in the middle at (0.5, 0.5),
             // to the same outline that the filled cube uses.
             d.poly({{0.1, 0.27}, {0.5, 0.5}, {0.9, 0.27}});
             d.line(0.5, 0.5, 0.5, 0.95);
         }},
        {"lineweight",
         [](const Pen& d) {
             QPen pen = d.p.pen();
             // The three lines get 0.6, 1.3 and 2.0 times the normal width. Each round starts from
             // the saved pen, so the factors do not multiply up.
             for (int i = 0; i < 3; ++i) {
                 QPen thick = pen;
                 thick.setWidthF(pen.widthF() * (0.6 + i * 0.7));
                 d.p.setPen(thick);
                 d.line(0.1, 0.2 + i * 0.3, 0.9, 0.2 + i * 0.3);
             }
             d.p.setPen(pen);
         }},
        {"arrow.up.left.and.arrow.down.right",
         [](const Pen& d) {
             d.line(0.15, 0.15, 0.85, 0.85);
             d.poly({{0.15, 0.45}, {0.15, 0.15}, {0.45, 0.15}});
             d.poly({{0.55, 0.85}, {0.85, 0.85}, {0.85, 0.55}});
         }},
        {"crop",
         [](const Pen& d) {
             // The two angles cross at (0.25, 0.25) and (0.75, 0.75), and their arms run out to
             // the edge of the square.
             d.poly({{0.25, 0.0}, {0.25, 0.75}, {1.0, 0.75}});
             d.poly({{0.0, 0.25}, {0.75, 0.25}, {0.75, 1.0}});
         }},
        {"ellipsis",
         [](const Pen& d) {
             for (double x : {0.18, 0.5, 0.82}) {
                 // The loop gives centres, while ellipse takes a top left corner, hence the 0.08
                 // subtracted; 0.42 likewise centres the dots on 0.5.
                 d.ellipse(x - 0.08, 0.42, 0.16, 0.16, true);
             }
         }},
        {"eyedropper",
         [](const Pen& d) {
             d.line(0.12, 0.88, 0.6, 0.4);
             d.line(0.12, 0.88, 0.2, 0.8);
             QPen pen = d.p.pen();
             QPen thick = pen;
             // The bulb is a short stroke 2.6 times as thick as the rest. The normal pen has to be
             // back before the crossbar is drawn.
             thick.setWidthF(pen.widthF() * 2.6);
             d.p.setPen(thick);
             d.line(0.6, 0.4, 0.78, 0.22);
             d.p.setPen(pen);
             d.line(0.48, 0.3, 0.7, 0.52);
         }},
        {"textbox",
         [](const Pen& d) {
             d.frame(0.05, 0.15, 0.9, 0.7, 0.1);
             d.line(0.22, 0.38, 0.78, 0.38);
             d.line(0.22, 0.62, 0.6, 0.62);
         }},
        {"square.on.square.badge.person.crop",
         [](const Pen& d) {
             d.frame(0.28, 0.05, 0.67, 0.67, 0.1);
             // Just the left and bottom sides of the rear square are drawn. The front frame is
             // hollow, so the other two sides would show through it.
             d.poly({{0.05, 0.28}, {0.05, 0.95}, {0.72, 0.95}});
             d.ellipse(0.52, 0.18, 0.2, 0.2);
             d.poly({{0.4, 0.62}, {0.48, 0.45}, {0.76, 0.45}, {0.84, 0.62}});
         }},
        {"bold", [](const Pen& d) { d.text(QStringLiteral("B"), 0.95, true); }},
        {"italic", [](const Pen& d) { d.text(QStringLiteral("I"), 0.95, false, true); }},
        {"text.alignleft", [](const Pen& d) { textLines(d, 0); }},
        {"text.aligncenter", [](const Pen& d) { textLines(d, 1); }},
        {"text.alignright", [](const Pen& d) { textLines(d, 2); }},
        {"line.diagonal.arrow",
         [](const Pen& d) {
             d.frame(0.45, 0.05, 0.5, 0.32, 0.08);
             d.line(0.5, 0.37, 0.12, 0.88);
             d.ellipse(0.06, 0.82, 0.12, 0.12, true);
         }},
        {"bubble.left.fill",
         [](const Pen& d) {
             d.fillBox(0.08, 0.12, 0.84, 0.58, 0.18);
             // The tail starts at 0.6, above the bubble's lower edge at 0.7, so the two filled
             // shapes overlap without a seam.
             d.poly({{0.22, 0.6}, {0.15, 0.92}, {0.45, 0.66}}, true, true);
         }},
        {"arrow.counterclockwise",
         [](const Pen& d) {
             // Sweeps 280 degrees anticlockwise from 100 to 20 degrees, which leaves a gap at the
             // upper right. The arrowhead's middle point lies close to the arc's start, at about
             // (0.43, 0.13), so changing the start angle means moving the head too.
             d.p.drawArc(d.box(0.12, 0.12, 0.76, 0.76), 100 * 16, 280 * 16);
             d.poly({{0.18, 0.12}, {0.42, 0.15}, {0.3, 0.35}});
         }},
        {"lock",
         [](const Pen& d) {
             d.fillBox(0.18, 0.45, 0.64, 0.5, 0.08);
             // The shackle is the upper half of an ellipse whose middle is at 0.38. The two lines
             // below carry it down to 0.46, just inside the body that begins at 0.45.
             d.p.drawArc(d.box(0.3, 0.08, 0.4, 0.6), 0, 180 * 16);
             d.line(0.3, 0.38, 0.3, 0.46);
             d.line(0.7, 0.38, 0.7, 0.46);
         }},
        {"square.grid.2x2",
         [](const Pen& d) {
             // Boxes of 0.36 at 0.08 and 0.56 leave 0.12 between them and the same 0.08 margin at
             // both outer edges.
             for (double x : {0.08, 0.56}) {
                 for (double y : {0.08, 0.56}) {
                     d.frame(x, y, 0.36, 0.36, 0.06);
                 }
             }
         }},
        // The layout menu's and the tray menu's symbols, for desktops without an icon theme.
        {"rectangle.split.3x1",
         [](const Pen& d) {
             d.frame(0.06, 0.2, 0.88, 0.6, 0.08);
             // A third of the frame's width of 0.88 is about 0.293, which puts the dividers at
             // 0.353 and 0.647.
             d.line(0.353, 0.2, 0.353, 0.8);
             d.line(0.647, 0.2, 0.647, 0.8);
         }},
        {"rectangle.split.1x2",
         [](const Pen& d) {
             d.frame(0.18, 0.06, 0.64, 0.88, 0.08);
             d.line(0.18, 0.5, 0.82, 0.5);
         }},
        {"rectangle.lefthalf.inset.filled.arrow.left",
         [](const Pen& d) {
             d.frame(0.3, 0.2, 0.64, 0.6, 0.08);
             d.fillBox(0.38, 0.28, 0.22, 0.44, 0.04);
             // The arrow stays left of the frame, ending at 0.24 where the frame begins at 0.3.
             d.line(0.04, 0.5, 0.24, 0.5);
             d.poly({{0.13, 0.41}, {0.04, 0.5}, {0.13, 0.59}});
         }},
        {"arrow.left.and.right.text.horizontal",
         [](const Pen& d) {
             d.line(0.06, 0.72, 0.94, 0.72);
             d.poly({{0.16, 0.62}, {0.06, 0.72}, {0.16, 0.82}});
             d.poly({{0.84, 0.62}, {0.94, 0.72}, {0.84, 0.82}});
             d.line(0.3, 0.2, 0.7, 0.2);
             d.line(0.3, 0.38, 0.7, 0.38);
         }},
        {"rectangle.3.group",
         [](const Pen& d) {
             d.frame(0.06, 0.1, 0.52, 0.36, 0.06);
             d.frame(0.06, 0.56, 0.4, 0.34, 0.06);
             d.frame(0.56, 0.56, 0.38, 0.34, 0.06);
         }},
        {"viewfinder",
         [](const Pen& d) {
             // Four corner brackets, clockwise from the top left, with arms 0.22 long; the sides
             // between them stay open.
             d.poly({{0.08, 0.3}, {0.08, 0.08}, {0.3, 0.08}});
             d.poly({{0.7, 0.08}, {0.92, 0.08}, {0.92, 0.3}});
             d.poly({{0.92, 0.7}, {0.92, 0.92}, {0.7, 0.92}});
             d.poly({{0.3, 0.92}, {0.08, 0.92}, {0.08, 0.7}});
         }},
        {"display",
         [](const Pen& d) {
             d.frame(0.06, 0.1, 0.88, 0.6, 0.06);
             d.line(0.5, 0.7, 0.5, 0.88);
             d.line(0.3, 0.9, 0.7, 0.9);
         }},
        {"rectangle.and.pencil.and.ellipsis",
         [](const Pen& d) {
             // The outline is left open from (0.62, 0.2) round the top right corner to (0.94,
             // 0.55), where the pencil lies across it.
             d.poly({{0.62, 0.2}, {0.06, 0.2}, {0.06, 0.8}, {0.94, 0.8}, {0.94, 0.55}});
             d.poly({{0.5, 0.56}, {0.86, 0.12}, {0.96, 0.2}, {0.6, 0.64}, {0.48, 0.68}}, true);
             for (double x : {0.2, 0.3}) {
                 d.ellipse(x - 0.03, 0.62, 0.06, 0.06, true);
             }
         }},
        {"clock.arrow.circlepath",
         [](const Pen& d) {
             // A negative sweep runs clockwise: from 150 degrees over the top and round to 210,
             // leaving a gap of 60 degrees on the left. The arrowhead below sits at the arc's
             // start.
             d.p.drawArc(d.box(0.1, 0.1, 0.8, 0.8), 150 * 16, -300 * 16);
             d.poly({{0.06, 0.18}, {0.14, 0.36}, {0.32, 0.28}});
             d.poly({{0.5, 0.3}, {0.5, 0.52}, {0.66, 0.62}});
         }},
        {"gearshape",
         [](const Pen& d) {
             d.ellipse(0.22, 0.22, 0.56, 0.56);
             d.ellipse(0.4, 0.4, 0.2, 0.2);
             for (int i = 0; i < 8; ++i) {
                 const double angle = i * M_PI / 4;
                 // The eight teeth stand 45 degrees apart. They start at radius 0.28, which is the
                 // rim of the outer circle, and reach out to 0.44.
                 d.line(0.5 + 0.28 * std::cos(angle), 0.5 + 0.28 * std::sin(angle),
                        0.5 + 0.44 * std::cos(angle), 0.5 + 0.44 * std::sin(angle));
             }
         }},
        {"power",
         [](const Pen& d) {
             // Runs clockwise from 60 degrees round to 120, which leaves a 60-degree gap centred
             // on the top for the upright bar.
             d.p.drawArc(d.box(0.12, 0.16, 0.76, 0.76), 60 * 16, -300 * 16);
             d.line(0.5, 0.06, 0.5, 0.48);
         }},
    };
    return table;
}

} // namespace

// Paints into the largest square centred in the box and returns the painter in the state it came
// in. A box of 20 by 12 at the origin gives a side of 12 and a square starting at (4, 0).
void paintStyleSymbol(QPainter& painter, const QString& symbol, const QRectF& box, const QColor& color) {
    const double side = std::min(box.width(), box.height());
    const QRectF square(box.center().x() - side / 2, box.center().y() - side / 2, side, side);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The stroke is a ninth of the side but at least 1.1, so small symbols do not fade: a side of
    // 12 gives about 1.33, while 8 would give 0.89 and is raised to 1.1.
    painter.setPen(QPen(color, std::max(1.1, side / 9), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    // This table is asked first, so a name listed in both tables takes its drawing from here. The
    // other painter sets its own pen, so the stroke chosen above does not apply to it.
    const auto found = drawings().constFind(symbol);
    if (found != drawings().constEnd()) {
        (*found)(Pen{painter, square, color});
    } else {
        // The inspector's symbols, and its plain dot for a name neither knows.
        paintSymbolGlyph(painter, symbol, square, color);
    }
    painter.restore();
}

QIcon themedStyleSymbolIcon(const QString& themeName, const QString& symbol) {
    // The theme is asked whether it has the icon before it is used, so that a missing one leads on
    // to our drawing.
    if (!themeName.isEmpty() && QIcon::hasThemeIcon(themeName)) {
        return QIcon::fromTheme(themeName);
    }
    // Has to come before the drawing: a name that neither table knows would be painted as a dot,
    // not left out.
    if (symbol.isEmpty()) {
        return {};
    }
    // The symbol is captured by value because the callback can be run after this function has
    // returned.
    return drawnIcon([symbol](QPainter& painter, int side, const QColor& color) {
        // The toolbar's margin: the symbol fills the middle seven eighths.
        const double margin = side / 16.0;
        // With a side of 32 the margin is 2, which leaves 28 for the symbol.
        paintStyleSymbol(painter, symbol, QRectF(margin, margin, side - 2 * margin, side - 2 * margin),
                         color);
    });
}

// The colour is read from the palette when this is called and becomes part of the pixmap, so an
// icon made earlier keeps its old colour after a palette change.
QIcon styleSymbolIcon(const QString& symbol) {
    QPixmap pixmap(QSize(32, 32));
    // At ratio 2 the 32 pixels count as 16 units for the painter, so the rectangle of 12 at (2, 2)
    // below leaves an even margin of 2. The ratio has to be set before the painter is opened.
    pixmap.setDevicePixelRatio(2);
    // A new pixmap's contents are undefined until it is filled.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    paintStyleSymbol(painter, symbol, QRectF(2, 2, 12, 12),
                     QApplication::palette().color(QPalette::WindowText));
    return QIcon(pixmap);
}
