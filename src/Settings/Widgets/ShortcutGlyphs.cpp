/*
 * Draws small one-colour icons in code, so they take any size, colour and pixel ratio. A caller
 * may map a symbol name to a glyph first, then has it painted into a transparent pixmap or a
 * ready-made label. Some glyphs cut holes with the Clear composition mode, which is why the
 * painting always starts on a transparent surface of its own. The colour helpers at the end give
 * tints for warnings and quieter text.
 */
#include "Settings/Widgets/ShortcutGlyphs.h"

#include "Platform/Widgets/TextTint.h"

#include <QPainter>
#include <QPainterPath>
#include <initializer_list>

namespace {

// A closed outline through points given as fractions of the glyph's side `s`.
QPainterPath glyphOutline(qreal s, std::initializer_list<QPointF> fractions) {
    // At s = 20 the fraction (0.5, 0.06) becomes the point (10, 1.2). Closing the path gives the
    // last corner a proper join instead of two line ends.
    QPolygonF polygon;
    for (const QPointF& point : fractions) {
        polygon << point * s;
    }
    QPainterPath path;
    path.addPolygon(polygon);
    path.closeSubpath();
    return path;
}

// All coordinates are fractions of `s`, so a glyph keeps its proportions at any size. The
// painter's pen, brush, font and composition mode are left changed; a second glyph on the same
// painter could then erase instead of draw.
void paintShortcutGlyph(QPainter& painter, ShortcutGlyph glyph, qreal s, const QColor& color) {
    // A tenth of the side, but at least 1: a 20 px glyph gets a 2 px line, and anything under 10
    // px keeps 1.
    QPen pen(color, qMax(1.0, s / 10.0), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // The 8% margin leaves room for the outer half of the line, which would otherwise be cut off
    // at the pixmap's edge.
    const QRectF box(s * 0.08, s * 0.08, s * 0.84, s * 0.84);
    switch (glyph) {
    case ShortcutGlyph::magnifier:
        // The lens has its centre at 0.4 and a radius of 0.28, so its rim crosses the diagonal
        // near 0.6, where the handle starts.
        painter.drawEllipse(QRectF(s * 0.12, s * 0.12, s * 0.56, s * 0.56));
        painter.drawLine(QPointF(s * 0.6, s * 0.6), QPointF(s * 0.9, s * 0.9));
        break;
    case ShortcutGlyph::clear:
        painter.setPen(Qt::NoPen);
        painter.setBrush(color);
        painter.drawEllipse(box);
        // Clear removes what is already painted, whatever the pen's colour, so the cross becomes a
        // hole that shows the background.
        painter.setCompositionMode(QPainter::CompositionMode_Clear);
        painter.setPen(QPen(Qt::black, s / 9.0, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(QPointF(s * 0.35, s * 0.35), QPointF(s * 0.65, s * 0.65));
        painter.drawLine(QPointF(s * 0.65, s * 0.35), QPointF(s * 0.35, s * 0.65));
        break;
    case ShortcutGlyph::chevron:
        pen.setWidthF(s / 6.0);
        // The painter keeps a copy of the pen, so a new width counts only once the pen is set
        // again.
        painter.setPen(pen);
        painter.drawPolyline(
            QPolygonF{QPointF(s * 0.35, s * 0.15), QPointF(s * 0.7, s * 0.5), QPointF(s * 0.35, s * 0.85)});
        break;
    case ShortcutGlyph::chevronDown:
        pen.setWidthF(s / 6.0);
        painter.setPen(pen);
        painter.drawPolyline(
            QPolygonF{QPointF(s * 0.15, s * 0.35), QPointF(s * 0.5, s * 0.7), QPointF(s * 0.85, s * 0.35)});
        break;
    case ShortcutGlyph::warning: {
        painter.fillPath(glyphOutline(s, {{0.5, 0.06}, {0.96, 0.9}, {0.04, 0.9}}), color);
        painter.setCompositionMode(QPainter::CompositionMode_Clear);
        painter.setPen(QPen(Qt::black, s / 9.0, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(QPointF(s * 0.5, s * 0.36), QPointF(s * 0.5, s * 0.6));
        // With a round cap a point becomes a dot as wide as the pen: the dot of the exclamation
        // mark.
        painter.drawPoint(QPointF(s * 0.5, s * 0.76));
        break;
    }
    case ShortcutGlyph::info:
    case ShortcutGlyph::question: {
        painter.drawEllipse(box);
        QFont font = painter.font();
        // Sized in pixels so the letter scales with the circle and not with the font settings: a
        // side of 16 gives 9.92, rounded to 10.
        font.setPixelSize(qRound(s * 0.62));
        font.setBold(true);
        painter.setFont(font);
        painter.drawText(QRectF(0, 0, s, s), Qt::AlignCenter,
                         glyph == ShortcutGlyph::info ? QStringLiteral("i") : QStringLiteral("?"));
        break;
    }
    case ShortcutGlyph::globe:
        painter.drawEllipse(box);
        // A narrower ellipse of the same height and centre as the circle makes the meridian.
        painter.drawEllipse(QRectF(s * 0.32, s * 0.08, s * 0.36, s * 0.84));
        painter.drawLine(QPointF(s * 0.08, s * 0.5), QPointF(s * 0.92, s * 0.5));
        break;
    case ShortcutGlyph::undo: {
        pen.setWidthF(s / 7.0);
        painter.setPen(pen);
        QPainterPath path;
        path.moveTo(s * 0.2, s * 0.4);
        path.lineTo(s * 0.62, s * 0.4);
        // Starts at the top of the circle (90 degrees) and turns clockwise by 180 to its bottom,
        // at y = 0.84, where the next line runs back to the left.
        path.arcTo(QRectF(s * 0.42, s * 0.4, s * 0.44, s * 0.44), 90, -180);
        path.lineTo(s * 0.4, s * 0.84);
        painter.drawPath(path);
        painter.drawPolyline(
            QPolygonF{QPointF(s * 0.38, s * 0.2), QPointF(s * 0.18, s * 0.4), QPointF(s * 0.38, s * 0.6)});
        break;
    }
    case ShortcutGlyph::windowAlert: {
        const QRectF window(s * 0.06, s * 0.14, s * 0.76, s * 0.62);
        painter.drawRoundedRect(window, s * 0.08, s * 0.08);
        painter.drawLine(QPointF(window.left(), s * 0.3), QPointF(window.right(), s * 0.3));
        const QRectF badge(s * 0.5, s * 0.46, s * 0.5, s * 0.5);
        painter.setCompositionMode(QPainter::CompositionMode_Clear);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::black);
        // Erases a rim 0.06 wider than the badge, so a gap separates it from the window's outline
        // behind.
        painter.drawEllipse(badge.adjusted(-s * 0.06, -s * 0.06, s * 0.06, s * 0.06));
        // Without this return to normal painting the badge itself would erase too.
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        painter.setBrush(color);
        painter.drawEllipse(badge);
        painter.setCompositionMode(QPainter::CompositionMode_Clear);
        painter.setPen(QPen(Qt::black, s / 10.0, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(QPointF(badge.center().x(), badge.top() + s * 0.12),
                         QPointF(badge.center().x(), badge.center().y() + s * 0.04));
        painter.drawPoint(QPointF(badge.center().x(), badge.bottom() - s * 0.11));
        break;
    }
    case ShortcutGlyph::camera: {
        const qreal arm = s * 0.24;
        const QPointF corners[] = {
            {s * 0.1, s * 0.1}, {s * 0.9, s * 0.1}, {s * 0.9, s * 0.9}, {s * 0.1, s * 0.9}};
        for (const QPointF& corner : corners) {
            // Each arm points inward: the top right corner (0.9, 0.1) gets dx = -0.24 and dy =
            // +0.24.
            const qreal dx = corner.x() < s / 2 ? arm : -arm;
            const qreal dy = corner.y() < s / 2 ? arm : -arm;
            painter.drawPolyline(QPolygonF{corner + QPointF(0, dy), corner, corner + QPointF(dx, 0)});
        }
        painter.drawEllipse(QPointF(s / 2, s / 2), s * 0.16, s * 0.16);
        break;
    }
    case ShortcutGlyph::tools:
        // A screwdriver from top left to bottom right, its handle thicker; a wrench across it.
        painter.drawLine(QPointF(s * 0.16, s * 0.16), QPointF(s * 0.55, s * 0.55));
        // Only the handle gets this width; the wrench goes back to a thinner pen below.
        pen.setWidthF(s / 4.5);
        painter.setPen(pen);
        painter.drawLine(QPointF(s * 0.62, s * 0.62), QPointF(s * 0.84, s * 0.84));
        pen.setWidthF(qMax(1.0, s / 8.0));
        painter.setPen(pen);
        painter.drawLine(QPointF(s * 0.18, s * 0.82), QPointF(s * 0.62, s * 0.38));
        // Qt counts these angles in sixteenths of a degree. The arc runs counterclockwise from the
        // lower right over the top to the lower left, where it meets the end of the shaft.
        painter.drawArc(QRectF(s * 0.56, s * 0.1, s * 0.34, s * 0.34), -45 * 16, 270 * 16);
        break;
    case ShortcutGlyph::document: {
        painter.drawPath(glyphOutline(s, {{0.2, 0.08}, {0.58, 0.08}, {0.8, 0.3}, {0.8, 0.92}, {0.2, 0.92}}));
        // The folded corner: it joins the two ends of the outline's slanted edge.
        painter.drawPolyline(
            QPolygonF{QPointF(s * 0.58, s * 0.08), QPointF(s * 0.58, s * 0.3), QPointF(s * 0.8, s * 0.3)});
        break;
    }
    case ShortcutGlyph::pencil:
        // The frame stays open at the upper right, where the pencil's stroke passes through.
        painter.drawPolyline(QPolygonF{QPointF(s * 0.5, s * 0.14), QPointF(s * 0.1, s * 0.14),
                                       QPointF(s * 0.1, s * 0.9), QPointF(s * 0.86, s * 0.9),
                                       QPointF(s * 0.86, s * 0.5)});
        pen.setWidthF(s / 6.0);
        painter.setPen(pen);
        painter.drawLine(QPointF(s * 0.42, s * 0.58), QPointF(s * 0.84, s * 0.16));
        break;
    case ShortcutGlyph::layers:
        // Back to front: layer 2 sits at (0.36, 0.08) and layer 0 at (0.08, 0.36). Each nearer
        // square first clears its area, or the outlines behind would show through it; the rearmost
        // has nothing to clear.
        for (int layer = 2; layer >= 0; --layer) {
            const QRectF square(s * (0.08 + 0.14 * layer), s * (0.36 - 0.14 * layer), s * 0.52, s * 0.52);
            if (layer < 2) {
                painter.setCompositionMode(QPainter::CompositionMode_Clear);
                painter.fillRect(square, Qt::black);
                painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
            }
            painter.drawRoundedRect(square, s * 0.06, s * 0.06);
        }
        break;
    case ShortcutGlyph::move: {
        // Each barb goes back from its tip by this much on both axes, at 45 degrees: the top tip
        // (0.5, 0.08) has barbs at (0.36, 0.22) and (0.64, 0.22).
        const qreal head = s * 0.14;
        painter.drawLine(QPointF(s * 0.5, s * 0.08), QPointF(s * 0.5, s * 0.92));
        painter.drawLine(QPointF(s * 0.08, s * 0.5), QPointF(s * 0.92, s * 0.5));
        painter.drawPolyline(QPolygonF{QPointF(s * 0.5 - head, s * 0.08 + head), QPointF(s * 0.5, s * 0.08),
                                       QPointF(s * 0.5 + head, s * 0.08 + head)});
        painter.drawPolyline(QPolygonF{QPointF(s * 0.5 - head, s * 0.92 - head), QPointF(s * 0.5, s * 0.92),
                                       QPointF(s * 0.5 + head, s * 0.92 - head)});
        painter.drawPolyline(QPolygonF{QPointF(s * 0.08 + head, s * 0.5 - head), QPointF(s * 0.08, s * 0.5),
                                       QPointF(s * 0.08 + head, s * 0.5 + head)});
        painter.drawPolyline(QPolygonF{QPointF(s * 0.92 - head, s * 0.5 - head), QPointF(s * 0.92, s * 0.5),
                                       QPointF(s * 0.92 - head, s * 0.5 + head)});
        break;
    }
    case ShortcutGlyph::pointer:
        painter.drawPath(glyphOutline(s, {{0.22, 0.06},
                                          {0.22, 0.8},
                                          {0.4, 0.63},
                                          {0.54, 0.94},
                                          {0.66, 0.88},
                                          {0.53, 0.58},
                                          {0.78, 0.58}}));
        break;
    }
}

} // namespace

// Names match exactly, including case; any other name gives nullopt, so the caller must be ready
// for a symbol without a glyph. Glyphs missing from the table, such as the warning or the globe,
// are reached through the enum alone.
std::optional<ShortcutGlyph> shortcutGlyphForSymbol(const QString& symbol) {
    static const std::pair<const char*, ShortcutGlyph> glyphs[] = {
        {"camera.viewfinder", ShortcutGlyph::camera},
        {"wrench.and.screwdriver", ShortcutGlyph::tools},
        {"doc", ShortcutGlyph::document},
        {"square.and.pencil", ShortcutGlyph::pencil},
        {"square.3.layers.3d", ShortcutGlyph::layers},
        {"arrow.up.and.down.and.arrow.left.and.right", ShortcutGlyph::move},
        {"magnifyingglass", ShortcutGlyph::magnifier},
        {"hand.point.up.left", ShortcutGlyph::pointer},
    };
    for (const auto& [name, glyph] : glyphs) {
        if (symbol == QLatin1String(name)) {
            return glyph;
        }
    }
    return std::nullopt;
}

QPixmap shortcutGlyphPixmap(ShortcutGlyph glyph, int size, const QColor& color, qreal pixelRatio) {
    // Allocated in device pixels, then told its ratio so that painting uses logical units: size 16
    // at ratio 2 holds 32 × 32 pixels, while the glyph is still drawn with s = 16.
    QPixmap pixmap(QSize(size, size) * pixelRatio);
    pixmap.setDevicePixelRatio(pixelRatio);
    // A new pixmap's contents are undefined, and the glyphs that cut holes need transparency
    // around them.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    paintShortcutGlyph(painter, glyph, size, color);
    return pixmap;
}

// The colour is painted in once; after a palette change the label needs a new pixmap.
QLabel* shortcutGlyphLabel(ShortcutGlyph glyph, int size, const QColor& color, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setPixmap(shortcutGlyphPixmap(glyph, size, color));
    label->setFixedSize(size, size);
    return label;
}

QColor warningOrange() {
    return QColor(0xF0, 0x8A, 0x00);
}

// Mixed from the widget's palette at the time of the call, so the result does not follow later
// theme changes.
QColor secondaryTextColor(const QWidget& widget) {
    return textTint(widget.palette(), 0.62);
}

QColor tertiaryTextColor(const QWidget& widget) {
    return textTint(widget.palette(), 0.38);
}
