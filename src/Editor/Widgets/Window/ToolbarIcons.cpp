/*
 * Supplies toolbar icons by item id, from the desktop's icon theme or from line drawings made
 * here. toolbarIcon() tries the theme names listed for the item in order and falls back to
 * drawnToolbarIcon(); that one and drawnToolbarPixmap() both end in drawItem(), so an icon and a
 * pixmap of the same item have the same shape. The drawings are laid out as fractions of the side,
 * which lets one set of numbers serve all sizes.
 */
#include "Editor/Widgets/Window/ToolbarIcons.h"

#include "Editor/Widgets/Window/EditorGlyphs.h"
#include "Platform/Widgets/DrawnIcon.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>

namespace {

// Freedesktop names first, then names common icon themes add.
const QHash<QString, QStringList>& themeNames() {
    // The order within a list is the order of preference. An empty list, as for the counter and
    // the blur tool, sends the item straight to its own drawing.
    static const QHash<QString, QStringList> names{
        {QStringLiteral("editor.capture"), {QStringLiteral("camera-photo")}},
        {QStringLiteral("editor.import"),
         {QStringLiteral("document-import"), QStringLiteral("insert-image")}},
        {QStringLiteral("editor.share"),
         {QStringLiteral("document-send"), QStringLiteral("document-export")}},
        {QStringLiteral("editor.inspector"),
         {QStringLiteral("view-right-pane"), QStringLiteral("sidebar-show-right")}},
        {QStringLiteral("tool.select"), {QStringLiteral("edit-select"), QStringLiteral("tool-pointer")}},
        {QStringLiteral("tool.arrow"), {QStringLiteral("draw-arrow")}},
        {QStringLiteral("tool.line"), {QStringLiteral("draw-line")}},
        {QStringLiteral("tool.rectangle"), {QStringLiteral("draw-rectangle")}},
        {QStringLiteral("tool.ellipse"), {QStringLiteral("draw-ellipse")}},
        {QStringLiteral("tool.draw"), {QStringLiteral("draw-freehand")}},
        {QStringLiteral("tool.highlight"), {QStringLiteral("draw-highlight")}},
        {QStringLiteral("tool.text"), {QStringLiteral("draw-text")}},
        {QStringLiteral("tool.counter"), {}},
        {QStringLiteral("tool.blur"), {}},
        {QStringLiteral("tool.magnifier"), {QStringLiteral("zoom-in")}},
        {QStringLiteral("tool.emoji"), {QStringLiteral("face-smile")}},
    };
    return names;
}

// Draws one item into the square r, with s as its side and the unit for all offsets. An id that
// matches no branch leaves the painter's surface untouched, so a new item needs a branch here as
// well as an entry in themeNames().
void drawItem(QPainter& p, const QString& item, const QRectF& r, const QColor& color) {
    const double s = r.width();
    // The stroke grows with the icon but stops thinning at 1.2: a side of 28 gives 2, while 14
    // would give 1 and is held at 1.2.
    p.setPen(QPen(color, std::max(1.2, s / 14), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    // The inset of 0.16 on each side leaves room for the stroke's width and round caps; at 100 the
    // drawing spans 16 to 84.
    const QRectF in = r.adjusted(s * 0.16, s * 0.16, -s * 0.16, -s * 0.16);
    QPainterPath path;
    if (item == QStringLiteral("editor.capture")) {
        // The shared glyphs get the full square r, not the inset one.
        paintEditorGlyph(p, EditorGlyph::captureArea, r, color);
    } else if (item == QStringLiteral("editor.import")) {
        paintEditorGlyph(p, EditorGlyph::importPicture, r, color);
    } else if (item == QStringLiteral("editor.share")) {
        // A tray with an arrow leaving it upwards.
        path.moveTo(in.left(), in.center().y());
        path.lineTo(in.left(), in.bottom());
        path.lineTo(in.right(), in.bottom());
        path.lineTo(in.right(), in.center().y());
        // A new moveTo starts a separate subpath, so no stroke joins the tray to the arrow.
        path.moveTo(in.center().x(), in.bottom() - s * 0.2);
        path.lineTo(in.center().x(), in.top());
        path.moveTo(in.center().x() - s * 0.16, in.top() + s * 0.16);
        path.lineTo(in.center().x(), in.top());
        path.lineTo(in.center().x() + s * 0.16, in.top() + s * 0.16);
        p.drawPath(path);
    } else if (item == QStringLiteral("editor.inspector")) {
        p.drawRoundedRect(in, s * 0.08, s * 0.08);
        // The divider sits 35% of the width in from the right, marking off the narrower right-hand
        // pane.
        p.drawLine(QPointF(in.right() - in.width() * 0.35, in.top()),
                   QPointF(in.right() - in.width() * 0.35, in.bottom()));
    } else if (item == QStringLiteral("tool.select")) {
        path.moveTo(in.left() + s * 0.1, in.top());
        path.lineTo(in.left() + s * 0.1, in.bottom() - s * 0.08);
        path.lineTo(in.left() + s * 0.3, in.bottom() - s * 0.25);
        path.lineTo(in.right() - s * 0.05, in.bottom() - s * 0.25);
        path.closeSubpath();
        p.drawPath(path);
    } else if (item == QStringLiteral("tool.arrow")) {
        p.drawLine(in.bottomLeft(), in.topRight());
        path.moveTo(in.right() - s * 0.3, in.top());
        path.lineTo(in.topRight());
        path.lineTo(in.right(), in.top() + s * 0.3);
        p.drawPath(path);
    } else if (item == QStringLiteral("tool.line")) {
        p.drawLine(in.bottomLeft(), in.topRight());
    } else if (item == QStringLiteral("tool.rectangle")) {
        // Taking 0.08 off the top and bottom leaves 0.68 by 0.52 of the side, so the shape reads
        // as a rectangle and not a square.
        p.drawRect(in.adjusted(0, s * 0.08, 0, -s * 0.08));
    } else if (item == QStringLiteral("tool.ellipse")) {
        p.drawEllipse(in);
    } else if (item == QStringLiteral("tool.draw")) {
        path.moveTo(in.left(), in.bottom() - s * 0.1);
        // The first control point pulls the curve up and the second pulls it down, which gives the
        // S-shaped stroke.
        path.cubicTo(in.left() + s * 0.3, in.top(), in.center().x(), in.bottom(), in.right(),
                     in.top() + s * 0.1);
        p.drawPath(path);
    } else if (item == QStringLiteral("tool.highlight")) {
        // Only the copy is made translucent; the pen keeps the full colour for the line below the
        // band.
        QColor fill = color;
        fill.setAlphaF(0.35);
        p.fillRect(QRectF(in.left(), in.center().y() - s * 0.12, in.width(), s * 0.24), fill);
        p.drawLine(QPointF(in.left(), in.center().y() + s * 0.2),
                   QPointF(in.right(), in.center().y() + s * 0.2));
    } else if (item == QStringLiteral("tool.text")) {
        p.drawLine(in.topLeft(), in.topRight());
        p.drawLine(QPointF(in.center().x(), in.top()), QPointF(in.center().x(), in.bottom()));
    } else if (item == QStringLiteral("tool.counter")) {
        p.drawEllipse(in);
        QFont font = p.font();
        // Sized in pixels from the side so that the digit stays inside its circle; a side of 24
        // gives 10.
        font.setPixelSize(int(s * 0.42));
        font.setBold(true);
        p.setFont(font);
        p.drawText(in, Qt::AlignCenter, QStringLiteral("1"));
    } else if (item == QStringLiteral("tool.blur")) {
        for (int row = 0; row < 3; ++row) {
            for (int column = 0; column < 3; ++column) {
                QColor cell = color;
                // An odd sum of row and column picks the stronger tint, so the four corners and
                // the centre are faint and the four cells between them strong.
                cell.setAlphaF((row + column) % 2 ? 0.8 : 0.3);
                p.fillRect(QRectF(in.left() + column * in.width() / 3, in.top() + row * in.height() / 3,
                                  in.width() / 3, in.height() / 3),
                           cell);
            }
        }
    } else if (item == QStringLiteral("tool.magnifier")) {
        const QRectF lens(in.topLeft(), QSizeF(in.width() * 0.7, in.height() * 0.7));
        p.drawEllipse(lens);
        // Going 0.36 of the lens width both across and down is about 0.51 of it along the
        // diagonal, just past the radius of 0.5, so the handle starts at the rim and not inside
        // the glass.
        p.drawLine(lens.center() + QPointF(lens.width() * 0.36, lens.height() * 0.36), in.bottomRight());
    } else if (item == QStringLiteral("tool.emoji")) {
        p.drawEllipse(in);
        // Qt counts arcs in sixteenths of a degree, anticlockwise from three o'clock: 200 to 340
        // degrees runs through the bottom and makes the smile.
        p.drawArc(in.adjusted(s * 0.15, s * 0.15, -s * 0.15, -s * 0.15), 200 * 16, 140 * 16);
        // Set only after the face and mouth are drawn, since the face would otherwise be filled
        // and hide the eyes.
        p.setBrush(color);
        p.drawEllipse(QPointF(in.center().x() - s * 0.12, in.center().y() - s * 0.08), s * 0.04, s * 0.04);
        p.drawEllipse(QPointF(in.center().x() + s * 0.12, in.center().y() - s * 0.08), s * 0.04, s * 0.04);
    }
}

void paintItem(QPainter& painter, const QString& item, int size, const QColor& color) {
    painter.setRenderHint(QPainter::Antialiasing);
    drawItem(painter, item, QRectF(0, 0, size, size), color);
}

QPixmap drawn(const QString& item, int size, const QColor& color) {
    QPixmap pixmap(size, size);
    // A new pixmap's contents are undefined until filled.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    paintItem(painter, item, size, color);
    return pixmap;
}

} // namespace

QPixmap drawnToolbarPixmap(const QString& item, int size, const QColor& color) {
    return drawn(item, size, color);
}

QIcon drawnToolbarIcon(const QString& item) {
    // The item is captured by value, so the drawing function does not depend on the caller's
    // string staying alive.
    return drawnIcon(
        [item](QPainter& painter, int side, const QColor& color) { paintItem(painter, item, side, color); });
}

QIcon toolbarIcon(const QString& item) {
    // An unknown item yields an empty list here and goes on to the drawing. For "editor.import"
    // the theme is asked for "document-import", then "insert-image".
    for (const QString& name : themeNames().value(item)) {
        if (QIcon::hasThemeIcon(name)) {
            return QIcon::fromTheme(name);
        }
    }
    return drawnToolbarIcon(item);
}
