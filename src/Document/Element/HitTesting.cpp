/*
 * Decides what a pointer position means for one element: whether it touches the element, and which
 * handle it grabs. Canvas points are turned into the element's own frame, with its origin at the
 * top left, before they are compared with outlinePath() or the frame's edges. hitTest() and
 * handle() are separate questions: the first refuses hidden elements, the second locked ones.
 * handle() tries its candidates in a fixed order and the first match wins, so that order settles
 * every overlap.
 */
#include "Document/Element/CanvasElement.h"
#include "Document/Element/HighlightShape.h"

#include <QPainterPathStroker>
#include <cmath>

namespace {

using Type = CanvasElementKind::Type;

bool strokeContains(const QPainterPath& path, double width, Qt::PenCapStyle cap, Qt::PenJoinStyle join,
                    QPointF q) {
    QPainterPathStroker stroker;
    stroker.setWidth(width);
    stroker.setCapStyle(cap);
    stroker.setJoinStyle(join);
    stroker.setMiterLimit(10);
    QPainterPath stroked = stroker.createStroke(path);
    // A stroke's outline can cross itself at tight bends; under the odd-even rule the doubly
    // covered parts would count as outside.
    stroked.setFillRule(Qt::WindingFill);
    return stroked.contains(q);
}

// Takes the path by value because changing the fill rule must not affect the caller's copy.
bool filledContains(QPainterPath path, QPointF q) {
    path.setFillRule(Qt::WindingFill);
    return path.contains(q);
}

double distance(QPointF a, QPointF b) {
    return std::hypot(a.x() - b.x(), a.y() - b.y());
}

} // namespace

// The result is either a centre line (line, draw, highlight that is not flat) or the border of an
// area (flat highlight, rectangle, ellipse, plain frame). hitTest() relies on which one it gets,
// so a change of shape here needs the matching case changed there.
QPainterPath CanvasElement::outlinePath() const {
    const QRectF frame(QPointF(0, 0), size);
    QPainterPath path;
    switch (kind.type) {
    case Type::arrow:
        return ArrowRender::outlinePath(arrowSpec(), frame);
    case Type::line:
        path.moveTo(kind.start.x() * size.width(), kind.start.y() * size.height());
        path.lineTo(kind.end.x() * size.width(), kind.end.y() * size.height());
        return path;
    case Type::highlight:
        if (isFlatHorizontalStroke(kind.points)) {
            return markerHighlightShapePath(kind.points, frame, lineWidth);
        }
        return highlightShapePath(kind.points, frame);
    case Type::draw:
        return highlightShapePath(kind.points, frame);
    case Type::rectangle: {
        // Held to half the shorter side so that opposite corners cannot overlap: a 100 × 30
        // rectangle with cornerRadius 20 gets 15.
        const double radius = std::min(std::min(size.width(), size.height()) / 2, cornerRadius);
        path.addRoundedRect(frame, radius, radius);
        return path;
    }
    case Type::ellipse:
        path.addEllipse(frame);
        return path;
    default:
        path.addRect(frame);
        return path;
    }
}

bool CanvasElement::hitTest(QPointF p, double t) const {
    if (isHidden) {
        return false;
    }
    const QPointF q = localPoint(p);
    // Thin strokes count as at least 4 wide, and t is added on both sides: lineWidth 2 with t = 3
    // gives 10, a reach of 5 from the centre line.
    const double strokeWidth = std::max(4.0, lineWidth) + 2 * t;
    // For outlines that already enclose their full width: a point counts inside the area or within
    // t of its border.
    auto filledOutline = [&] {
        const QPainterPath outline = outlinePath();
        return filledContains(outline, q) || strokeContains(outline, 2 * t, Qt::FlatCap, Qt::RoundJoin, q);
    };
    switch (kind.type) {
    case Type::arrow:
        if (arrowHeadStyle == ArrowHeadStyle::thick) {
            return filledOutline();
        }
        return strokeContains(outlinePath(), strokeWidth, Qt::RoundCap, Qt::RoundJoin, q);
    case Type::highlight:
        if (isFlatHorizontalStroke(kind.points)) {
            return filledOutline();
        }
        return strokeContains(outlinePath(), strokeWidth, Qt::RoundCap, Qt::RoundJoin, q);
    case Type::line:
    case Type::draw:
        return strokeContains(outlinePath(), strokeWidth, Qt::RoundCap, Qt::RoundJoin, q);
    case Type::rectangle:
    case Type::ellipse:
        // An outline-only shape is hit on its border and lets points in its hollow middle through;
        // the other fills take the whole area, without t.
        if (fill == ShapeFill::stroke) {
            return strokeContains(outlinePath(), strokeWidth, Qt::FlatCap, Qt::MiterJoin, q);
        }
        return filledContains(outlinePath(), q);
    default:
        return QRectF(-t, -t, size.width() + 2 * t, size.height() + 2 * t).contains(q);
    }
}

std::optional<CanvasHandle> CanvasElement::handle(QPointF p, double r) const {
    if (isLocked) {
        return std::nullopt;
    }
    // Distances are measured on the canvas, so the handle points below have to be canvas points
    // too.
    auto near = [&](QPointF point) { return distance(p, point) <= r; };
    switch (kind.type) {
    case Type::arrow:
    case Type::line: {
        // On a very short line both ends may lie within r; the start then wins.
        if (near(canvasPointOfUnit(kind.start))) {
            return CanvasHandle::of(CanvasHandle::Type::startPoint);
        }
        if (near(canvasPointOfUnit(kind.end))) {
            return CanvasHandle::of(CanvasHandle::Type::endPoint);
        }
        const std::optional<QPointF> curve = curveHandlePoint();
        if (curve && near(*curve)) {
            return CanvasHandle::of(CanvasHandle::Type::curve);
        }
        return std::nullopt;
    }
    case Type::text: {
        const double w = size.width();
        const double h = size.height();
        // The callout tip is compared as it is, since it is stored as a canvas point and not
        // relative to the frame.
        if (calloutTarget && near(*calloutTarget)) {
            return CanvasHandle::of(CanvasHandle::Type::calloutTail);
        }
        if (near(canvasPoint({0, h / 2}))) {
            return CanvasHandle::textWidth(ResizeHandleKind::left);
        }
        if (near(canvasPoint({w, h / 2}))) {
            return CanvasHandle::textWidth(ResizeHandleKind::right);
        }
        if (near(canvasPoint({w, h}))) {
            return CanvasHandle::of(CanvasHandle::Type::textScale);
        }
        return rotateHandle(p, r);
    }
    case Type::counter:
        return std::nullopt;
    default:
        // Corners go before rotation, whose reach of 2.6 r covers them, and rotation before sides.
        // With r = 8 on a 200 × 100 element, (15, -5) is outside and 15.8 from the corner, so it
        // rotates; (15, 5) is inside and resizes the top.
        for (ResizeHandleKind corner : resizeHandleCorners()) {
            if (near(canvasPointOfUnit(unitPosition(corner)))) {
                return CanvasHandle::resize(corner);
            }
        }
        if (const auto rotate = rotateHandle(p, r)) {
            return rotate;
        }
        if (const auto side = sideHandle(p, r)) {
            return CanvasHandle::resize(*side);
        }
        return std::nullopt;
    }
}

std::optional<CanvasHandle> CanvasElement::rotateHandle(QPointF p, double r) const {
    switch (kind.type) {
    case Type::arrow:
    case Type::line:
    case Type::highlight:
    case Type::counter:
    case Type::magnifier:
        // Highlights and magnifiers do reach this from handle(), and go on to the side test after
        // this empty answer.
        return std::nullopt;
    default:
        break;
    }
    const QPointF q = localPoint(p);
    // Rotation is offered outside the frame only, which leaves the inside near a corner to the
    // resize handles.
    const bool inside = q.x() >= 0 && q.y() >= 0 && q.x() < size.width() && q.y() < size.height();
    if (inside) {
        return std::nullopt;
    }
    for (ResizeHandleKind corner : resizeHandleCorners()) {
        const QPointF unit = unitPosition(corner);
        const QPointF local(unit.x() * size.width(), unit.y() * size.height());
        if (distance(q, local) <= 2.6 * r) {
            return CanvasHandle::rotate(corner);
        }
    }
    return std::nullopt;
}

std::optional<ResizeHandleKind> CanvasElement::sideHandle(QPointF p, double r) const {
    const QPointF q = localPoint(p);
    const double w = size.width();
    const double h = size.height();
    if (!QRectF(-r, -r, w + 2 * r, h + 2 * r).contains(q)) {
        return std::nullopt;
    }
    // Keeps the side zones clear of the corners by r, but by no more than a third of the side, so
    // a small element keeps its middle third: a width of 12 with r = 8 leaves 4 to 8.
    const double ix = std::min(r, w / 3);
    const double iy = std::min(r, h / 3);
    if (ix < q.x() && q.x() < w - ix) {
        // When the height is below 2 r the top and bottom zones overlap, and the top wins.
        if (std::abs(q.y()) <= r) {
            return ResizeHandleKind::top;
        }
        if (std::abs(q.y() - h) <= r) {
            return ResizeHandleKind::bottom;
        }
    }
    if (iy < q.y() && q.y() < h - iy) {
        if (std::abs(q.x()) <= r) {
            return ResizeHandleKind::left;
        }
        if (std::abs(q.x() - w) <= r) {
            return ResizeHandleKind::right;
        }
    }
    return std::nullopt;
}

bool CanvasElement::textPointHitsHandle(double x, double y, double r) const {
    // x and y count from the text's origin inside the padding; the insets move them into the frame
    // before canvasPoint() maps them for handle().
    const QPointF local(x + textHorizontalInset(textTraits.padding, fontSize, textStyle),
                        y + textVerticalInset(textTraits.padding, fontSize, textStyle));
    return handle(canvasPoint(local), r).has_value();
}

// Groups the types as the switch in handle() does; the two have to stay in step, or the layout
// reported would differ from the handles that respond.
HandleLayout CanvasElement::handleLayout() const {
    switch (kind.type) {
    case Type::counter:
        return HandleLayout::none;
    case Type::arrow:
    case Type::line:
        return HandleLayout::endpoints;
    case Type::text:
        return HandleLayout::textBox;
    default:
        return HandleLayout::frame;
    }
}
