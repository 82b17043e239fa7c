/*
 * Computes what dragging a handle does to an element: its new size, text width, font size,
 * endpoint or angle. The functions keep no state and work from the original element and the whole
 * translation since the press, so rounding and limits do not pile up from one movement to the
 * next. The resizing functions measure along the element's own sides, so a canvas translation has
 * to pass through localTranslation before it reaches them.
 */
#include "Editor/Pointer/HandleDragMath.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double minimumSide = 14;
constexpr double angleStep = std::numbers::pi / 12;

double horizontalSign(ResizeHandleKind kind) {
    switch (kind) {
    case ResizeHandleKind::topLeft:
    case ResizeHandleKind::bottomLeft:
    case ResizeHandleKind::left:
        return -1;
    case ResizeHandleKind::top:
    case ResizeHandleKind::bottom:
        return 0;
    default:
        return 1;
    }
}

// Dragging a top handle up grows the frame; the left and right handles ignore vertical motion.
double verticalGrowth(ResizeHandleKind kind, double dy) {
    switch (kind) {
    case ResizeHandleKind::topLeft:
    case ResizeHandleKind::top:
    case ResizeHandleKind::topRight:
        return -dy;
    case ResizeHandleKind::left:
    case ResizeHandleKind::right:
        return 0;
    default:
        return dy;
    }
}

// The font size takes over above 15: size 10 gives 18 + 20 = 38, size 20 gives 24 + 20 = 44.
double minimumTextWidth(double fontSize) {
    return std::max(18.0, 1.2 * fontSize) + 20;
}

} // namespace

QString handleUndoName(const CanvasHandle& handle) {
    switch (handle.type) {
    case CanvasHandle::Type::resize:
        return QStringLiteral("Resize");
    case CanvasHandle::Type::rotate:
        return QStringLiteral("Rotate");
    case CanvasHandle::Type::textWidth:
        return QStringLiteral("Resize Text");
    case CanvasHandle::Type::textScale:
        return QStringLiteral("Scale Text");
    case CanvasHandle::Type::startPoint:
    case CanvasHandle::Type::endPoint:
        return QStringLiteral("Move Endpoint");
    case CanvasHandle::Type::curve:
        return QStringLiteral("Bend Arrow");
    case CanvasHandle::Type::calloutTail:
        return QStringLiteral("Move Callout Tail");
    }
    return {};
}

// At zoom 2 the reach is 5.5 canvas points. Below zoom 0.2 it stops growing at 55, which also
// avoids dividing by zero.
double handleTolerance(double zoom) {
    return 11 / std::max(0.2, zoom);
}

double elementTolerance(double zoom) {
    return 6 / std::max(0.2, zoom);
}

// Turns the vector back by `rotation`: for an element turned a quarter, a canvas move of (0, 10)
// becomes (10, 0), along its own width.
QPointF localTranslation(QPointF delta, double rotation) {
    const double c = std::cos(rotation);
    const double s = std::sin(rotation);
    return {delta.x() * c + delta.y() * s, delta.y() * c - delta.x() * s};
}

QSizeF resizedSize(const CanvasElement& original, ResizeHandleKind kind, QPointF localDelta) {
    const double w = original.size.width();
    const double h = original.size.height();
    // The scale below divides by both sides, so an element without area keeps its size.
    if (w <= 0 || h <= 0)
        return original.size;
    const double dx = localDelta.x() * horizontalSign(kind);
    const double dy = verticalGrowth(kind, localDelta.y());
    if (original.isKind(CanvasElementKind::Type::image) || original.isKind(CanvasElementKind::Type::emoji)) {
        // A corner averages the relative growth of both sides: a 200 by 100 picture dragged by
        // (20, 20) at its bottom right scales by 1 + (0.1 + 0.2) / 2 = 1.15. For an edge handle
        // one term is zero, so the other counts in full.
        double scale = isCorner(kind) ? 1 + (dx / w + dy / h) / 2 : 1 + dx / w + dy / h;
        // A picture already under the minimum may grow but never shrink further.
        const double floor = std::max(minimumSide / w, minimumSide / h);
        // A 100 by 50 picture has a floor of 0.28 and stops at 28 by 14. With a side of 10 the
        // floor would be 1.4, which would make it jump larger, so 1 is used instead.
        scale = std::max(scale, floor < 1 ? floor : 1.0);
        return {w * scale, h * scale};
    }
    // Other kinds clamp each side on its own, so their aspect may change.
    return {std::max(minimumSide, w + dx), std::max(minimumSide, h + dy)};
}

QPointF resizeAnchor(ResizeHandleKind kind) {
    const QPointF unit = unitPosition(kind);
    return {1 - unit.x(), 1 - unit.y()};
}

double draggedTextWidth(const CanvasElement& original, ResizeHandleKind side, double dx) {
    const double sign = side == ResizeHandleKind::left ? -1 : 1;
    return std::max(original.size.width() + dx * sign, minimumTextWidth(original.fontSize));
}

std::optional<TextScale> draggedTextScale(const CanvasElement& original, QPointF localDelta) {
    const double w = original.size.width();
    const double h = original.size.height();
    if (w <= 0 || h <= 0)
        return std::nullopt;
    const double floor = std::min(std::max(minimumSide / w, minimumSide / h), 1.0);
    const double scale = std::max(1 + (localDelta.x() / w + localDelta.y() / h) / 2, floor);
    TextScale result;
    result.fontSize = std::min(400.0, std::max(8.0, scale * original.fontSize));
    if (original.textWrapWidth) {
        // Taken from the clamped font size, not from `scale`, so the wrap width follows the size
        // really reached: 20 scaled by 0.2 is held at 8, and a wrap width of 200 becomes 80.
        const double ratio = original.fontSize > 0 ? result.fontSize / original.fontSize : 1;
        result.wrapWidth = std::max(*original.textWrapWidth * ratio, minimumTextWidth(result.fontSize));
    }
    return result;
}

QPointF snappedToAngleStep(QPointF pivot, QPointF point) {
    const QPointF d = point - pivot;
    const double length = std::hypot(d.x(), d.y());
    // An offset of (10, 3) lies at about 16.7 degrees and snaps to 15. With `point` on the pivot
    // the length is zero, so the pivot comes back.
    const double angle = std::round(std::atan2(d.y(), d.x()) / angleStep) * angleStep;
    return pivot + QPointF(length * std::cos(angle), length * std::sin(angle));
}

QPointF constrainedDrawPoint(EditorTool tool, QPointF start, QPointF current) {
    if (tool == EditorTool::arrow || tool == EditorTool::line)
        return snappedToAngleStep(start, current);
    const QPointF d = current - start;
    // The longer side sets the square and each axis keeps its direction: an offset of (30, -10)
    // becomes (30, -30).
    const double side = std::max(std::abs(d.x()), std::abs(d.y()));
    return start + QPointF(d.x() < 0 ? -side : side, d.y() < 0 ? -side : side);
}

double rotationStep(double degrees) {
    return 15 * std::round(degrees / 15);
}

double bendStep(double bend) {
    return std::clamp(std::round(bend / 0.05) * 0.05, -1.0, 1.0);
}
