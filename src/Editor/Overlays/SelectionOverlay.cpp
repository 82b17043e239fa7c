/*
 * Draws the marks of a selection in canvas points. paint works in a fixed order: outlines first,
 * then the lit edge and the handles of a single unlocked element, and lock badges last, so that
 * later marks lie over earlier ones. handlePoints supplies the places of the handles it draws.
 * screenUnit supplies the factor s by which the helpers multiply their sizes, so that a mark looks
 * equally large at different zooms. The helpers that turn or shift the painter save and restore
 * it, so the next mark starts from the caller's axes.
 */
#include "Editor/Overlays/SelectionOverlay.h"

#include <QPainter>
#include <QPainterPath>
#include <numbers>
#include <optional>

namespace SelectionOverlay {

namespace {

using Type = CanvasElementKind::Type;

// In screen points, before the factor s. At zoom 2, s is 0.5 and the handle is 4.25 canvas points
// wide, which is 8.5 on screen again.
constexpr double handleSide = 8.5;
constexpr double hoverGrowth = 1.28;
constexpr double endpointGrowth = 1.2;

QPen crispPen(const QColor& color, double width, Qt::PenCapStyle cap = Qt::FlatCap) {
    QPen pen(color, width, Qt::SolidLine, cap, Qt::MiterJoin);
    pen.setMiterLimit(10);
    return pen;
}

double degrees(double radians) {
    return radians * 180 / std::numbers::pi;
}

// The soft shadow under every handle: black at 30 %, 2 points wide, 1 point down.
void paintHandleShadow(QPainter& painter, const QPainterPath& shape, double s) {
    painter.save();
    painter.translate(0, s);
    // The pen is centred on the edge, so the shadow reaches one s past the shape on each side, and
    // 2 * s below it with the shift. The margin in paintedArea has to cover this.
    painter.setPen(QPen(QColor(0, 0, 0, 40), 2 * s));
    painter.setBrush(QColor(0, 0, 0, 60));
    painter.drawPath(shape);
    painter.restore();
}

// A white handle with an accent border inside its edge, over the common shadow.
void paintBorderedHandle(QPainter& painter, const QPainterPath& shape, const QPainterPath& border,
                         const QColor& accent, double s) {
    paintHandleShadow(painter, shape, s);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawPath(shape);
    painter.setPen(crispPen(accent, 1.75 * s));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(border);
}

void paintDisc(QPainter& painter, QPointF centre, double diameter, const QColor& accent, double s) {
    // A pen paints half its width on either side of its path, so the ring is drawn smaller by that
    // half and its outer edge meets the disc's. With a diameter of 8.5 and s = 1 the ring's radius
    // is 3.375 and its line runs from 2.5 to 4.25.
    const double inset = 1.75 * s / 2;
    QPainterPath disc;
    disc.addEllipse(centre, diameter / 2, diameter / 2);
    QPainterPath ring;
    ring.addEllipse(centre, diameter / 2 - inset, diameter / 2 - inset);
    paintBorderedHandle(painter, disc, ring, accent, s);
}

void paintDiamond(QPainter& painter, QPointF centre, const QColor& accent, double s) {
    const double side = handleSide * s;
    // One whole border width less is half a width on each side, which keeps the border within the
    // white square.
    const double inner = side - 1.75 * s;
    painter.save();
    painter.translate(centre);
    painter.rotate(45);
    QPainterPath square;
    square.addRoundedRect(QRectF(-side / 2, -side / 2, side, side), 1.5 * s, 1.5 * s);
    QPainterPath border;
    border.addRoundedRect(QRectF(-inner / 2, -inner / 2, inner, inner), 1.5 * s, 1.5 * s);
    paintBorderedHandle(painter, square, border, accent, s);
    painter.restore();
}

void paintScaleHandle(QPainter& painter, const CanvasElement& element, bool hovered, const QColor& accent,
                      double s) {
    const double inner = (hovered ? handleSide * hoverGrowth : handleSide) * s;
    // Only the accent square grows on hover; the white rim stays 1.4 * s on each side. At s = 1
    // the outer side is 11.3, or 13.68 while hovered.
    const double outer = inner + 2.8 * s;
    painter.save();
    // The same unit corner that handlePoints lists for the text scale handle. If one is moved, the
    // other has to follow, or the handle is drawn away from its listed place.
    painter.translate(element.canvasPointOfUnit(QPointF(1, 1)));
    painter.rotate(degrees(element.rotation));
    QPainterPath back;
    back.addRoundedRect(QRectF(-outer / 2, -outer / 2, outer, outer), 2.4 * s, 2.4 * s);
    paintHandleShadow(painter, back, s);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawPath(back);
    painter.setBrush(accent);
    painter.drawRoundedRect(QRectF(-inner / 2, -inner / 2, inner, inner), 1.4 * s, 1.4 * s);
    painter.restore();
}

void paintOutline(QPainter& painter, const CanvasElement& element, const QColor& accent, double s) {
    painter.save();
    painter.setBrush(Qt::NoBrush);
    if (element.handleLayout() == HandleLayout::none) {
        // A step's ring stays upright and stands a little off its badge.
        const double width = 1.75 * s;
        // The frame stands 3.5 * s off the badge on each side, and the line lies inside that
        // frame. For a badge 30 wide at s = 1, the frame is 37 wide and the ring covers radii
        // 16.75 to 18.5, leaving a gap of 1.75.
        const QSizeF frame = element.size + QSizeF(7 * s, 7 * s);
        painter.setPen(crispPen(accent, width));
        painter.drawEllipse(element.position, (frame.width() - width) / 2, (frame.height() - width) / 2);
        painter.restore();
        return;
    }
    // Multiplied into the painter's own opacity, so that a fade set by the caller still holds; the
    // restore below takes it back.
    if (element.handleLayout() == HandleLayout::endpoints)
        painter.setOpacity(painter.opacity() * 0.25);
    const double width = 1.25 * s;
    painter.translate(element.position);
    painter.rotate(degrees(element.rotation));
    painter.setPen(crispPen(accent, width));
    const QSizeF size = element.size;
    // Inset by half the line so that it stays within the element's frame. The lower bound of 0
    // keeps an element thinner than the line from giving a rectangle of negative size.
    painter.drawRect(QRectF(-size.width() / 2 + width / 2, -size.height() / 2 + width / 2,
                            std::max(0.0, size.width() - width), std::max(0.0, size.height() - width)));
    painter.restore();
}

void paintEdgeHighlight(QPainter& painter, const CanvasElement& element, ResizeHandleKind edge,
                        const QColor& accent, double s) {
    QPointF from;
    QPointF to;
    switch (edge) {
    case ResizeHandleKind::top:
        from = {0, 0}, to = {1, 0};
        break;
    case ResizeHandleKind::right:
        from = {1, 0}, to = {1, 1};
        break;
    case ResizeHandleKind::bottom:
        from = {0, 1}, to = {1, 1};
        break;
    case ResizeHandleKind::left:
        from = {0, 0}, to = {0, 1};
        break;
    // A corner belongs to two edges, so none is lit.
    default:
        return;
    }
    painter.setPen(crispPen(accent, 3 * s, Qt::RoundCap));
    painter.drawLine(element.canvasPointOfUnit(from), element.canvasPointOfUnit(to));
}

// A padlock on a dark disc, upright over the element's top-right corner.
void paintLockBadge(QPainter& painter, const CanvasElement& element, double s) {
    const QPointF centre = element.canvasPointOfUnit(QPointF(1, 0));
    const double radius = 9 * s;
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, int(255 * 0.55)));
    painter.drawEllipse(centre, radius, radius);
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(QRectF(centre.x() - 4 * s, centre.y() - 1 * s, 8 * s, 6 * s), 1 * s, 1 * s);
    painter.setPen(crispPen(Qt::white, 1.6 * s));
    painter.setBrush(Qt::NoBrush);
    // Qt counts arc angles in sixteenths of a degree, counter-clockwise from the right, so this is
    // the upper half of the ellipse. The two short lines below carry its ends down to the
    // padlock's body.
    painter.drawArc(QRectF(centre.x() - 2.7 * s, centre.y() - 5.5 * s, 5.4 * s, 6.5 * s), 0, 180 * 16);
    painter.drawLine(QPointF(centre.x() - 2.7 * s, centre.y() - 2.2 * s),
                     QPointF(centre.x() - 2.7 * s, centre.y() - 1 * s));
    painter.drawLine(QPointF(centre.x() + 2.7 * s, centre.y() - 2.2 * s),
                     QPointF(centre.x() + 2.7 * s, centre.y() - 1 * s));
    painter.restore();
}

} // namespace

double screenUnit(double zoom) {
    // The floor avoids a division by zero and stops marks from swelling over a tiny canvas. At
    // zoom 0.1, s stays 5, so a handle is 42.5 canvas points wide and only 4.25 on screen.
    return 1 / std::max(zoom, 0.2);
}

double frameHandleDiameter(double zoom, bool hovered) {
    return handleSide * (hovered ? hoverGrowth : 1) * screenUnit(zoom);
}

QList<std::pair<CanvasHandle, QPointF>> handlePoints(const CanvasElement& element) {
    QList<std::pair<CanvasHandle, QPointF>> points;
    switch (element.handleLayout()) {
    case HandleLayout::none:
        break;
    case HandleLayout::endpoints:
        // A curve point alone is not enough: only an arrow gets this handle. It comes first so
        // that the ends are painted over it where a short arrow brings them together.
        if (const std::optional<QPointF> curve = element.curveHandlePoint();
            curve && element.isKind(Type::arrow))
            points.append({CanvasHandle::of(CanvasHandle::Type::curve), *curve});
        points.append({CanvasHandle::of(CanvasHandle::Type::startPoint),
                       element.canvasPointOfUnit(element.kind.start)});
        points.append(
            {CanvasHandle::of(CanvasHandle::Type::endPoint), element.canvasPointOfUnit(element.kind.end)});
        break;
    case HandleLayout::textBox:
        for (const ResizeHandleKind side : {ResizeHandleKind::left, ResizeHandleKind::right})
            points.append({CanvasHandle::textWidth(side), element.canvasPointOfUnit(unitPosition(side))});
        points.append(
            {CanvasHandle::of(CanvasHandle::Type::textScale), element.canvasPointOfUnit(QPointF(1, 1))});
        if (element.calloutTarget)
            points.append({CanvasHandle::of(CanvasHandle::Type::calloutTail), *element.calloutTarget});
        break;
    case HandleLayout::frame:
        for (const ResizeHandleKind corner : {ResizeHandleKind::topLeft, ResizeHandleKind::topRight,
                                              ResizeHandleKind::bottomRight, ResizeHandleKind::bottomLeft})
            points.append({CanvasHandle::resize(corner), element.canvasPointOfUnit(unitPosition(corner))});
        break;
    }
    return points;
}

QRectF paintedArea(const CanvasElement& element, double zoom) {
    const double s = screenUnit(zoom);
    QRectF area = element.bounds();
    for (const auto& [handle, point] : handlePoints(element))
        area = area.united(QRectF(point, QSizeF(0, 0)));
    // The largest reach past a frame point: the hovered scale handle turned a quarter (half its
    // diagonal), its shadow a point down and its soft edge; the lock badge and step ring stay within.
    const double reach = (handleSide * hoverGrowth + 2.8) * std::numbers::sqrt2 / 2 + 3;
    // At zoom 1 the reach is about 12.7, so the margin is about 14.7 canvas points on each side;
    // at zoom 2 it is half that.
    return area.adjusted(-(reach + 2) * s, -(reach + 2) * s, (reach + 2) * s, (reach + 2) * s);
}

void paint(QPainter& painter, const Input& input) {
    const double s = screenUnit(input.zoom);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Outlines wholly outside the painter's clip are left out.
    const std::optional<QRectF> clip =
        painter.hasClipping() ? std::optional<QRectF>(painter.clipBoundingRect()) : std::nullopt;
    // The clip is known only by its bounding rectangle, so an outline lying between scattered
    // parts of it is still drawn. That costs time but changes no pixels.
    if (input.outlines)
        for (const CanvasElement& element : input.elements)
            if (!clip || clip->intersects(paintedArea(element, input.zoom)))
                paintOutline(painter, element, input.accent, s);
    if (input.single && !input.single->isLocked) {
        const CanvasElement& element = *input.single;
        // The frame layout has no handles on its sides, so a hovered side shows as a lit edge
        // instead. It is drawn before the corner discs, which then cover its ends.
        if (element.handleLayout() == HandleLayout::frame && input.hovered &&
            input.hovered->type == CanvasHandle::Type::resize && !isCorner(input.hovered->side))
            paintEdgeHighlight(painter, element, input.hovered->side, input.accent, s);
        for (const auto& [handle, point] : handlePoints(element)) {
            const bool hovered = input.hovered == handle;
            switch (handle.type) {
            case CanvasHandle::Type::curve:
                paintDiamond(painter, point, input.accent, s);
                break;
            case CanvasHandle::Type::textScale:
                paintScaleHandle(painter, element, hovered, input.accent, s);
                break;
            case CanvasHandle::Type::startPoint:
            case CanvasHandle::Type::endPoint:
            case CanvasHandle::Type::calloutTail:
                // Ends and the callout tail keep one size, 10.2 screen points, whether hovered or
                // not.
                paintDisc(painter, point, handleSide * endpointGrowth * s, input.accent, s);
                break;
            default:
                paintDisc(painter, point, frameHandleDiameter(input.zoom, hovered), input.accent, s);
                break;
            }
        }
    }
    // A pass of its own after everything else, so that no outline or handle covers a badge.
    if (input.outlines)
        for (const CanvasElement& element : input.elements)
            if (element.isLocked)
                paintLockBadge(painter, element, s);
    painter.restore();
}

} // namespace SelectionOverlay
