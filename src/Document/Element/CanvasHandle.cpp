/*
 * Describes the resize handles of a frame by corner, by unit position and by mouse cursor. Unit
 * positions run from 0 to 1 over the frame, with y growing downwards. The cursor starts from a
 * fixed angle per handle, adds the turn of the element and snaps the sum to a 45 degree step.
 */
#include "Document/Element/CanvasHandle.h"

#include <cmath>

const QList<ResizeHandleKind>& resizeHandleCorners() {
    static const QList<ResizeHandleKind> corners{ResizeHandleKind::topLeft, ResizeHandleKind::topRight,
                                                 ResizeHandleKind::bottomRight, ResizeHandleKind::bottomLeft};
    return corners;
}

bool isCorner(ResizeHandleKind kind) {
    return kind == ResizeHandleKind::topLeft || kind == ResizeHandleKind::topRight ||
           kind == ResizeHandleKind::bottomRight || kind == ResizeHandleKind::bottomLeft;
}

QPointF unitPosition(ResizeHandleKind kind) {
    switch (kind) {
    case ResizeHandleKind::topLeft:
        return {0, 0};
    case ResizeHandleKind::top:
        return {0.5, 0};
    case ResizeHandleKind::topRight:
        return {1, 0};
    case ResizeHandleKind::right:
        return {1, 0.5};
    case ResizeHandleKind::bottomRight:
        return {1, 1};
    case ResizeHandleKind::bottom:
        return {0.5, 1};
    case ResizeHandleKind::bottomLeft:
        return {0, 1};
    case ResizeHandleKind::left:
        return {0, 0.5};
    }
    return {0, 0};
}

namespace {

// Degrees of the axis a handle drags along in an unturned frame. Opposite handles share an axis,
// so 0 to 180 covers them.
double baseCursorAngle(ResizeHandleKind kind) {
    switch (kind) {
    case ResizeHandleKind::topLeft:
    case ResizeHandleKind::bottomRight:
        return 135;
    case ResizeHandleKind::top:
    case ResizeHandleKind::bottom:
        return 90;
    case ResizeHandleKind::topRight:
    case ResizeHandleKind::bottomLeft:
        return 45;
    case ResizeHandleKind::right:
    case ResizeHandleKind::left:
        return 0;
    }
    return 0;
}

} // namespace

Qt::CursorShape resizeCursor(ResizeHandleKind kind, double rotation) {
    double angle = baseCursorAngle(kind) + rotation * 180 / M_PI;
    // fmod keeps the sign of its input, so adding 180 and folding again brings a negative angle
    // into range: -30 becomes 150.
    angle = std::fmod(std::fmod(angle, 180.0) + 180.0, 180.0);
    const long steps = std::lround(angle / 45);
    // An angle near 180 rounds to step 4, which wraps to 0, horizontal again. A right handle
    // turned by a quarter gives 90, step 2, vertical.
    switch (((steps % 4) + 4) % 4) {
    case 0:
        return Qt::SizeHorCursor;
    case 2:
        return Qt::SizeVerCursor;
    default:
        return Qt::CrossCursor;
    }
}
