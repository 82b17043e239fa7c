/*
 * Draws the open crop in the element's own coordinates and turns mouse positions into canvas
 * points for the controller. Painting and input each read the canvas's place and the zoom afresh,
 * so no geometry is cached between events. Document signals and the parent's resizes lead to one
 * refresh that fits, shows or hides and repaints the overlay. Grips are built as paths around the
 * crop's rectangle and painted last, over the dimming, border and grid.
 */
#include "Editor/Widgets/Canvas/CropOverlay.h"

#include "Document/Document/CanvasDocument.h"
#include "Editor/Crop/CropOverlayGeometry.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace geometry = CropOverlayGeometry;

namespace {

// An L-shaped bracket along the top and left sides of a `side` square, `t` thick, with a rounded
// outer corner and arm ends.
QPainterPath cornerBracket(double side, double t) {
    // Arms thicker than the square would turn the outline inside out. The curves then use half the
    // thickness, so a 10 thick arm gets ends rounded by 5.
    t = std::min(t, side);
    const double c = t / 2;
    QPainterPath path;
    path.moveTo(c, 0);
    path.lineTo(side - c, 0);
    path.quadTo(side, 0, side, c);
    path.lineTo(side, t - c);
    path.quadTo(side, t, side - c, t);
    path.lineTo(t, t);
    path.lineTo(t, side - c);
    path.quadTo(t, side, t - c, side);
    path.quadTo(0, side, 0, side - c);
    path.lineTo(0, c);
    path.quadTo(0, 0, c, 0);
    path.closeSubpath();
    return path;
}

// The grip's shape in element points, centred on its grip point.
QPainterPath gripPath(ResizeHandleKind grip, const QRectF& rect, double s) {
    const QPointF at = geometry::gripPoint(grip, rect);
    QPainterPath path;
    if (isCorner(grip)) {
        // With the centre 13 s inside the corner, the 36 s square runs from 5 s outside the crop
        // to 31 s inside it, so the 10 s thick arms lie centred on the crop's edges.
        const double side = 36 * s;
        // The bracket is drawn for the top-left corner; positive angles turn clockwise with y
        // down, so 90 degrees brings it to the top right.
        double turn = 0;
        switch (grip) {
        case ResizeHandleKind::topRight:
            turn = 90;
            break;
        case ResizeHandleKind::bottomRight:
            turn = 180;
            break;
        case ResizeHandleKind::bottomLeft:
            turn = 270;
            break;
        default:
            break;
        }
        // The square's centre lies 13 s inside the crop from the corner on both axes.
        const QPointF inward(
            grip == ResizeHandleKind::topLeft || grip == ResizeHandleKind::bottomLeft ? 1 : -1,
            grip == ResizeHandleKind::topLeft || grip == ResizeHandleKind::topRight ? 1 : -1);
        // The last call applies to the path first: the square is centred on the origin, turned
        // about its centre, then moved into place. Turning before centring would swing it away
        // from its corner.
        QTransform place;
        place.translate(at.x() + inward.x() * 13 * s, at.y() + inward.y() * 13 * s);
        place.rotate(turn);
        place.translate(-side / 2, -side / 2);
        return place.map(cornerBracket(side, 10 * s));
    }
    const bool across = grip == ResizeHandleKind::top || grip == ResizeHandleKind::bottom;
    const QSizeF size = across ? QSizeF(36 * s, 10 * s) : QSizeF(10 * s, 36 * s);
    // Half of the shorter side, 5 s here, makes the ends of the bar full half circles.
    const double radius = std::min(size.width(), size.height()) / 2;
    path.addRoundedRect(QRectF(at - QPointF(size.width() / 2, size.height() / 2), size), radius, radius);
    return path;
}

} // namespace

CropOverlay::CropOverlay(CanvasDocument& document, std::function<QRectF()> canvasRect, QWidget& parent)
    : QWidget(&parent), m_document(document), m_canvasRect(std::move(canvasRect)), m_controller(document) {
    setObjectName(QStringLiteral("vistrola.cropOverlay"));
    // Without tracking, moves arrive only while a button is down and the cursor would not change
    // on hovering.
    setMouseTracking(true);
    parent.installEventFilter(this);
    const auto refresh = [this] { follow(); };
    connect(&document, &CanvasDocument::cropSessionChanged, this, refresh);
    connect(&document, &CanvasDocument::elementsChanged, this, refresh);
    connect(&document, &CanvasDocument::zoomChanged, this, refresh);
    connect(&document, &CanvasDocument::panOffsetChanged, this, refresh);
    follow();
}

void CropOverlay::follow() {
    // Starting at the parent's top-left corner makes both coordinate systems the same, which lets
    // the canvas rectangle, given in the parent, be used here without mapping.
    setGeometry(parentWidget()->rect());
    // Without a crop on screen the canvas below takes every event.
    setVisible(m_controller.croppedElement().has_value());
    // A pan or zoom can leave both size and visibility as they were, so the repaint is asked for
    // explicitly.
    update();
}

bool CropOverlay::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize) {
        follow();
    }
    return QWidget::eventFilter(watched, event);
}

QPointF CropOverlay::canvasPoint(QPointF viewPoint) const {
    // A zoom of zero or less counts as 1 to keep the division defined. With the canvas at (100,
    // 50) and zoom 2, the view point (300, 150) becomes (100, 50).
    const double zoom = m_document.zoom() > 0 ? m_document.zoom() : 1;
    return (viewPoint - m_canvasRect().topLeft()) / zoom;
}

void CropOverlay::paintEvent(QPaintEvent*) {
    const std::optional<CanvasElement> element = m_controller.croppedElement();
    if (!element || !m_document.cropSession()) {
        return;
    }
    const double zoom = m_document.zoom();
    const double s = geometry::gripScale(zoom);
    const QRectF r = m_document.cropSession()->rect;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(m_canvasRect().topLeft());
    painter.scale(zoom, zoom);
    // Passing true combines this with the pan and zoom set above instead of replacing them. From
    // here on coordinates are the element's own, so the crop turns with a rotated element.
    painter.setTransform(localToCanvasTransform(element->position, element->size, element->rotation), true);

    // Everything of the element outside the crop darkens, frame chrome included.
    QPainterPath dimming;
    // A point inside both rectangles is counted twice and stays clear, which cuts the crop out of
    // the dimming as long as it lies within the element.
    dimming.setFillRule(Qt::OddEvenFill);
    dimming.addRect(QRectF(QPointF(0, 0), element->size));
    dimming.addRect(r);
    painter.fillPath(dimming, QColor(0, 0, 0, int(255 * 0.55)));

    // The border lies just inside the crop's edge.
    const double border = 1.5 * s;
    // A stroke is centred on its path, so insetting the rectangle by half the width puts the outer
    // edge exactly on the crop's edge.
    painter.setPen(QPen(Qt::white, border, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(r.adjusted(border / 2, border / 2, -border / 2, -border / 2));

    QPainterPath grid;
    for (int third = 1; third <= 2; ++third) {
        // For a crop from 30 that is 300 wide, the lines fall at 130 and 230.
        const double x = r.left() + r.width() * third / 3;
        const double y = r.top() + r.height() * third / 3;
        grid.moveTo(x, r.top());
        grid.lineTo(x, r.bottom());
        grid.moveTo(r.left(), y);
        grid.lineTo(r.right(), y);
    }
    painter.setPen(
        QPen(QColor(255, 255, 255, int(255 * 0.35)), s, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    painter.drawPath(grid);

    const QColor separator = palette().color(QPalette::Mid);
    // The cast relies on the values 0 to 7 of the enum being the eight grips.
    for (int k = 0; k < 8; ++k) {
        const QPainterPath grip = gripPath(ResizeHandleKind(k), r, s);
        // A soft shadow a little below, then the white grip with a thin rim.
        painter.fillPath(grip.translated(0, 0.75 * s), QColor(0, 0, 0, int(255 * 0.22)));
        painter.fillPath(grip, Qt::white);
        painter.setPen(QPen(separator, 1.25 * s, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
        painter.drawPath(grip);
    }
}

void CropOverlay::mousePressEvent(QMouseEvent* event) {
    // An ignored press goes on to the parent, so other buttons still reach the widget below.
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    m_controller.press(canvasPoint(event->position()), m_document.zoom());
    event->accept();
}

void CropOverlay::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    // Qt sends a double click in place of the second press, so it has to be handed on as a press
    // too, with its click count.
    m_controller.press(canvasPoint(event->position()), m_document.zoom(), 2);
    event->accept();
}

void CropOverlay::mouseMoveEvent(QMouseEvent* event) {
    const QPointF point = canvasPoint(event->position());
    // During a drag the cursor keeps the shape it had when last hovering. The held buttons are
    // tested because a move event names no single button.
    if (event->buttons() & Qt::LeftButton) {
        m_controller.move(point);
    } else {
        const Qt::CursorShape shape = m_controller.cursor(point, m_document.zoom());
        if (cursor().shape() != shape) {
            setCursor(shape);
        }
    }
    event->accept();
}

void CropOverlay::mouseReleaseEvent(QMouseEvent* event) {
    // Only the left button starts a press in the controller, so only its release ends one.
    if (event->button() == Qt::LeftButton) {
        m_controller.release(canvasPoint(event->position()));
    }
    event->accept();
}
