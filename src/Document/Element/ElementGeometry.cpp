/*
 * Maps points between an element's local frame, its unit square and the canvas, and builds bounds,
 * bends and arrow frames on those mappings. Local coordinates start at the unturned top-left
 * corner; `position` is the centre, about which `rotation` turns. Arrow bounds are computed in the
 * local frame and kept in a shared cache, so moving or turning an arrow does not change its key.
 * fitArrowFrame then uses these bounds to rewrite the frame while the ends stay put on the canvas.
 */
#include "Document/Element/CanvasElement.h"

#include <QHash>
#include <algorithm>
#include <cmath>
#include <mutex>

namespace {

// An arrow's shape bounds, kept by the geometry that makes them (its ends in its own frame and its
// style, never its place): an arrow moved with what it is tied to is fitted again at every step of
// a nudge, and building its geometry for that costs more than the rest of the move.
class KeptArrowShapeBounds {
public:
    static constexpr qsizetype limit = 20000;

    static KeptArrowShapeBounds& shared() {
        static KeptArrowShapeBounds kept;
        return kept;
    }

    // Returns the kept bounds for `spec`, or calls `make` and keeps its answer, including the
    // answer that there are none.
    template <typename Make> std::optional<QRectF> bounds(const ArrowRender::Spec& spec, const Make& make) {
        const Key key{spec};
        {
            std::lock_guard lock(m_lock);
            if (const auto found = m_bounds.constFind(key); found != m_bounds.constEnd()) {
                return *found;
            }
        }
        // Made without the lock so other threads are not held up. Two threads may make the same
        // bounds at once; the second insert just replaces the first with the same value.
        const std::optional<QRectF> made = make();
        std::lock_guard lock(m_lock);
        // The whole table is emptied when full, which bounds its size without tracking use; bounds
        // still needed are made again.
        if (m_bounds.size() >= limit) {
            m_bounds.clear();
        }
        m_bounds.insert(key, made);
        return made;
    }

private:
    // Comparison and hash go through the same nine fields, the ones arrowSpec fills. Anything new
    // in the spec that changes the shape must be added to both, or arrows of different shape would
    // share bounds.
    struct Key {
        ArrowRender::Spec spec;
        bool operator==(const Key& other) const {
            const ArrowRender::Spec& a = spec;
            const ArrowRender::Spec& b = other.spec;
            return a.start == b.start && a.end == b.end && a.style == b.style && a.bend == b.bend &&
                   a.arrowheadAngle == b.arrowheadAngle && a.lineWidth == b.lineWidth &&
                   a.headStyle == b.headStyle && a.reversed == b.reversed && a.seed == b.seed;
        }
        friend std::size_t qHash(const Key& key, std::size_t seed = 0) {
            const ArrowRender::Spec& a = key.spec;
            return qHashMulti(seed, a.start.x(), a.start.y(), a.end.x(), a.end.y(), int(a.style), a.bend,
                              a.arrowheadAngle, a.lineWidth, int(a.headStyle), a.reversed, a.seed);
        }
    };

    std::mutex m_lock;
    QHash<Key, std::optional<QRectF>> m_bounds;
};

// With y growing downwards a positive angle turns clockwise on screen: (1, 0) by a quarter turn
// becomes (0, 1).
QPointF rotated(QPointF v, double angle) {
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    return QPointF(v.x() * c - v.y() * s, v.x() * s + v.y() * c);
}

QPointF half(QSizeF size) {
    return QPointF(size.width() / 2, size.height() / 2);
}

} // namespace

// Goes through corner points rather than QRectF::united, which ignores null rectangles; here a
// rectangle without size still counts as a point.
std::optional<QRectF> unitedRect(const QList<QRectF>& rects) {
    QList<QPointF> corners;
    for (const QRectF& r : rects) {
        corners.append(r.topLeft());
        corners.append(r.bottomRight());
    }
    return pointsBounds(corners);
}

// No points give no bounds, and a single point gives a rectangle of zero size at that point.
std::optional<QRectF> pointsBounds(const QList<QPointF>& points) {
    if (points.isEmpty()) {
        return std::nullopt;
    }
    double left = points.first().x(), right = left, top = points.first().y(), bottom = top;
    for (QPointF p : points) {
        left = std::min(left, p.x());
        right = std::max(right, p.x());
        top = std::min(top, p.y());
        bottom = std::max(bottom, p.y());
    }
    return QRectF(QPointF(left, top), QPointF(right, bottom));
}

// Grows both sides equally, so the centre stays: a height of 2 with a minimum of 8 gains 3 above
// and 3 below.
QRectF grownToMinimum(QRectF frame, double minimum) {
    if (frame.width() < minimum) {
        const double grow = (minimum - frame.width()) / 2;
        frame.adjust(-grow, 0, grow, 0);
    }
    if (frame.height() < minimum) {
        const double grow = (minimum - frame.height()) / 2;
        frame.adjust(0, -grow, 0, grow);
    }
    return frame;
}

// A side without length answers the middle, 0.5, instead of dividing by zero. Points outside the
// frame are not held to it and give numbers below 0 or above 1.
QPointF unitPointIn(const QRectF& frame, QPointF point) {
    return QPointF(frame.width() > 0 ? (point.x() - frame.left()) / frame.width() : 0.5,
                   frame.height() > 0 ? (point.y() - frame.top()) / frame.height() : 0.5);
}

// QTransform applies the step added last to a point first: the frame's centre goes to the origin,
// is turned there, and then moves to `position`. This is the same mapping as canvasPoint.
QTransform localToCanvasTransform(QPointF position, QSizeF size, double rotation) {
    QTransform transform;
    transform.translate(position.x(), position.y());
    transform.rotateRadians(rotation);
    transform.translate(-size.width() / 2, -size.height() / 2);
    return transform;
}

// The inverse of canvasPoint: the shift to the centre and the turn are undone in reverse order.
// The canvas point at `position` gives half the size, the middle of the local frame.
QPointF CanvasElement::localPoint(QPointF canvas) const {
    return rotated(canvas - position, -rotation) + half(size);
}

QPointF CanvasElement::canvasPoint(QPointF local) const {
    return position + rotated(local - half(size), rotation);
}

QPointF CanvasElement::unitPoint(QPointF local) const {
    return unitPointIn(QRectF(QPointF(0, 0), size), local);
}

QPointF CanvasElement::canvasPointOfUnit(QPointF unit) const {
    return canvasPoint(QPointF(unit.x() * size.width(), unit.y() * size.height()));
}

// Ordered around the frame from the local top-left through top-right and bottom-right to
// bottom-left, turned with the element.
QList<QPointF> CanvasElement::corners() const {
    const double w = size.width();
    const double h = size.height();
    return {canvasPoint({0, 0}), canvasPoint({w, 0}), canvasPoint({w, h}), canvasPoint({0, h})};
}

bool CanvasElement::hasFiniteFrame() const {
    return std::isfinite(position.x()) && std::isfinite(position.y()) && std::isfinite(size.width()) &&
           std::isfinite(size.height()) && std::isfinite(rotation);
}

// The upright box around the turned frame: 100 by 50 after a quarter turn gives 50 by 100. There
// are four corners, so the bounds have a value.
QRectF CanvasElement::bounds() const {
    return *pointsBounds(corners());
}

// Multiplies lengths and canvas points. The unit ends, the bend, the crop and the rotation stay,
// since they are relative to the frame or are no lengths.
CanvasElement CanvasElement::scaled(double s) const {
    CanvasElement copy = *this;
    if (s == 1) {
        return copy;
    }
    copy.position *= s;
    copy.size *= s;
    copy.lineWidth *= s;
    copy.cornerRadius *= s;
    copy.shadow *= s;
    copy.borderWidth *= s;
    copy.fontSize *= s;
    if (copy.textWrapWidth) {
        *copy.textWrapWidth *= s;
    }
    copy.textTraits.padding *= s;
    copy.blurRadius *= s;
    if (copy.calloutTarget) {
        *copy.calloutTarget *= s;
    }
    return copy;
}

// Solves canvasPointOfUnit for the position, so a chosen point of the frame can be pinned while
// the size or turn changes. For 100 by 50 unturned, pinning the top-left unit point (0, 0) at (10,
// 10) gives (60, 35).
QPointF CanvasElement::positionPlacing(QPointF unit, QPointF canvas) const {
    const QPointF offset(unit.x() * size.width() - size.width() / 2,
                         unit.y() * size.height() - size.height() / 2);
    return canvas - rotated(offset, rotation);
}

std::optional<double> CanvasElement::bend(QPointF p) const {
    if (!kind.hasEnds()) {
        return std::nullopt;
    }
    const QPointF a = canvasPointOfUnit(kind.start);
    const QPointF b = canvasPointOfUnit(kind.end);
    const QPointF d = b - a;
    const double squared = d.x() * d.x() + d.y() * d.y();
    // Ends no more than one unit apart give no dependable direction to measure a bend from.
    if (squared <= 1) {
        return std::nullopt;
    }
    const QPointF m = (a + b) / 2;
    // The cross product is the signed distance of `p` from the line times the line's length, so
    // movement along the line has no effect. For ends (0, 0) and (100, 0) and `p` at (50, 25) it
    // is 2500, and 2 * 2500 / 10000 gives a bend of 0.5. At half the length or farther the bend
    // stops at 1 or -1.
    const double c = d.x() * (p.y() - m.y()) - d.y() * (p.x() - m.x());
    return std::clamp(2 * c / squared, -1.0, 1.0);
}

// The ends are still unit points here while lineWidth is a length, so callers map the spec to the
// element's rectangle before using it.
ArrowRender::Spec CanvasElement::arrowSpec() const {
    ArrowRender::Spec spec;
    spec.start = kind.start;
    spec.end = kind.end;
    spec.style = arrowStyle;
    spec.bend = arrowBend;
    spec.arrowheadAngle = arrowheadAngle;
    spec.lineWidth = lineWidth;
    spec.headStyle = arrowHeadStyle;
    spec.reversed = arrowReversed;
    spec.seed = randomSeed;
    return spec;
}

std::optional<QPointF> CanvasElement::curveHandlePoint() const {
    if (!isKind(CanvasElementKind::Type::arrow)) {
        return std::nullopt;
    }
    // The curve is laid out in the unturned local frame, and canvasPoint then applies position and
    // rotation.
    const ArrowRender::Spec local = ArrowRender::mapToRect(arrowSpec(), QRectF(QPointF(0, 0), size));
    return canvasPoint(ArrowRender::handDrawnPoint(local, 0.5));
}

// The result is in local coordinates and may reach outside the frame, as with a bent curve or a
// wide head.
std::optional<QRectF> CanvasElement::arrowShapeBounds() const {
    if (!isKind(CanvasElementKind::Type::arrow)) {
        return std::nullopt;
    }
    const ArrowRender::Spec spec = ArrowRender::mapToRect(arrowSpec(), QRectF(QPointF(0, 0), size));
    return KeptArrowShapeBounds::shared().bounds(spec, [&]() -> std::optional<QRectF> {
        const ArrowRender render(spec);
        QList<QRectF> boxes;
        for (const ArrowRender::Stroke& stroke : render.strokes) {
            // The path's box covers the middle line of the stroke, so half the line width is added
            // on each side.
            const double grow = stroke.lineWidth / 2;
            boxes.append(stroke.path.boundingRect().adjusted(-grow, -grow, grow, grow));
        }
        for (const QPainterPath& fill : render.fills) {
            boxes.append(fill.boundingRect());
        }
        const std::optional<QRectF> united = unitedRect(boxes);
        if (!united) {
            return std::nullopt;
        }
        return united->adjusted(-1, -1, 1, 1);
    });
}

void CanvasElement::fitArrowFrame() {
    // The new frame is an upright box in canvas terms, which matches the local bounds only for an
    // unturned arrow.
    if (!isKind(CanvasElementKind::Type::arrow) || rotation != 0) {
        return;
    }
    const std::optional<QRectF> shape = arrowShapeBounds();
    if (!shape) {
        return;
    }
    // The ends and the corner are read on the canvas before position and size change, because both
    // mappings depend on the old frame.
    const QPointF start = canvasPointOfUnit(kind.start);
    const QPointF end = canvasPointOfUnit(kind.end);
    // The minimum of 8 also keeps the divisions below away from zero. A smaller shape keeps its
    // top-left corner, and the frame extends to the right and down.
    const QSizeF newSize(std::max(8.0, shape->width()), std::max(8.0, shape->height()));
    const QPointF topLeft = canvasPoint(shape->topLeft());
    position = topLeft + half(newSize);
    size = newSize;
    // Rewritten against the new frame so the ends do not move. With the corner at (10, 0) and a
    // size of 80 by 40, a start at (10, 20) becomes (0, 0.5).
    kind.start =
        QPointF((start.x() - topLeft.x()) / newSize.width(), (start.y() - topLeft.y()) / newSize.height());
    kind.end = QPointF((end.x() - topLeft.x()) / newSize.width(), (end.y() - topLeft.y()) / newSize.height());
}
