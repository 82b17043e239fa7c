/*
 * Draws each glyph as thin strokes scaled to the box it is given, and wraps the result as an icon
 * when asked. paintCaptureGlyph fits a square into the box, collects the strokes of the chosen
 * glyph in one path and draws that path at the end with a shared pen. captureGlyphIcon calls it on
 * a transparent pixmap sized for the screen's pixel ratio.
 */
#include "Capture/Widgets/CaptureGlyphs.h"

#include <QGuiApplication>
#include <QPainterPath>
#include <QPixmap>

void paintCaptureGlyph(QPainter& p, CaptureGlyph glyph, const QRectF& box, const QColor& color) {
    const double s = std::min(box.width(), box.height());
    // The largest centred square keeps the drawing undistorted: a 40 by 20 box gives s = 20,
    // starting 10 from the left.
    const QRectF r(box.center().x() - s / 2, box.center().y() - s / 2, s, s);
    // The inset leaves 64 % of the side for the strokes, 12.8 of 20, so that the pen's width and
    // round caps have room inside the box.
    const QRectF in = r.adjusted(s * 0.18, s * 0.18, -s * 0.18, -s * 0.18);
    // Paired with the restore at the end, so the caller's pen, brush and render hints survive.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // The line thickens with the glyph, 2 at a side of 22, but stops thinning at 1.3, which is
    // reached below a side of about 14.3.
    p.setPen(QPen(color, std::max(1.3, s / 11), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    QPainterPath path;
    switch (glyph) {
    case CaptureGlyph::close:
        path.moveTo(in.topLeft());
        path.lineTo(in.bottomRight());
        path.moveTo(in.topRight());
        path.lineTo(in.bottomLeft());
        break;
    case CaptureGlyph::pin:
    case CaptureGlyph::pinFilled: {
        // A drawing pin: round head, a short collar and the point.
        const QPointF c(in.center().x(), in.top() + in.height() * 0.3);
        const double radius = in.width() * 0.28;
        if (glyph == CaptureGlyph::pinFilled) {
            p.setBrush(color);
        }
        // The head is drawn directly and only the needle goes into the path. A brush set for the
        // filled pin does not affect the needle, since a straight line encloses no area.
        p.drawEllipse(c, radius, radius);
        path.moveTo(c.x(), c.y() + radius);
        path.lineTo(c.x(), in.bottom());
        break;
    }
    case CaptureGlyph::edit:
        // A pencil lying from bottom left to top right.
        path.moveTo(in.left(), in.bottom());
        path.lineTo(in.left() + s * 0.1, in.bottom() - s * 0.25);
        path.lineTo(in.right() - s * 0.12, in.top());
        path.lineTo(in.right(), in.top() + s * 0.12);
        path.lineTo(in.left() + s * 0.25, in.bottom() - s * 0.1);
        path.closeSubpath();
        break;
    case CaptureGlyph::trash:
        path.moveTo(in.left(), in.top() + s * 0.1);
        path.lineTo(in.right(), in.top() + s * 0.1);
        // The short line above the lid is the handle; the body below narrows by 0.05 s on each
        // side towards the bottom.
        path.moveTo(in.center().x() - s * 0.1, in.top());
        path.lineTo(in.center().x() + s * 0.1, in.top());
        path.moveTo(in.left() + s * 0.07, in.top() + s * 0.1);
        path.lineTo(in.left() + s * 0.12, in.bottom());
        path.lineTo(in.right() - s * 0.12, in.bottom());
        path.lineTo(in.right() - s * 0.07, in.top() + s * 0.1);
        break;
    case CaptureGlyph::copy:
        path.addRoundedRect(in.adjusted(0, s * 0.1, -s * 0.15, 0), s * 0.06, s * 0.06);
        // Only the part of the rear sheet that shows is drawn: it starts on the front sheet's top
        // edge and ends on its right edge, so no lines cross inside the front sheet.
        path.moveTo(in.left() + s * 0.15, in.top() + s * 0.1);
        path.lineTo(in.left() + s * 0.15, in.top());
        path.lineTo(in.right(), in.top());
        path.lineTo(in.right(), in.bottom() - s * 0.15);
        path.lineTo(in.right() - s * 0.15, in.bottom() - s * 0.15);
        break;
    case CaptureGlyph::save:
        // An arrow down into a tray.
        path.moveTo(in.center().x(), in.top());
        path.lineTo(in.center().x(), in.bottom() - s * 0.2);
        path.moveTo(in.center().x() - s * 0.16, in.bottom() - s * 0.36);
        path.lineTo(in.center().x(), in.bottom() - s * 0.2);
        path.lineTo(in.center().x() + s * 0.16, in.bottom() - s * 0.36);
        path.moveTo(in.left(), in.center().y());
        path.lineTo(in.left(), in.bottom());
        path.lineTo(in.right(), in.bottom());
        path.lineTo(in.right(), in.center().y());
        break;
    case CaptureGlyph::dragHand:
        // A picture with an arrow leaving it towards the top right.
        path.addRoundedRect(
            QRectF(in.left(), in.top() + s * 0.2, in.width() * 0.7, in.height() * 0.8 - s * 0.0), s * 0.06,
            s * 0.06);
        path.moveTo(in.center().x(), in.center().y());
        path.lineTo(in.right(), in.top());
        path.moveTo(in.right() - s * 0.25, in.top());
        path.lineTo(in.right(), in.top());
        path.lineTo(in.right(), in.top() + s * 0.25);
        break;
    }
    p.drawPath(path);
    p.restore();
}

QIcon captureGlyphIcon(CaptureGlyph glyph, int size, const QColor& color) {
    const qreal ratio = qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
    // A size of 16 at a ratio of 2 makes 32 by 32 pixels, while the painter still works in
    // coordinates from 0 to 16 once the ratio is set.
    QPixmap pixmap(QSize(size, size) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    // A new pixmap has undefined contents, so it must be cleared before painting.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    paintCaptureGlyph(painter, glyph, QRectF(0, 0, size, size), color);
    // Painting has to end before the pixmap is handed to the icon.
    painter.end();
    return QIcon(pixmap);
}
