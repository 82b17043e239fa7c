#pragma once

#include "Document/File/RawValueEnum.h"

#include <QPointF>
#include <Qt>

// The eight handles of a frame; the four sides also name an element's sides.
enum class ResizeHandleKind { topLeft, top, topRight, right, bottomRight, bottom, bottomLeft, left };

template <> struct EnumTexts<ResizeHandleKind> {
    static constexpr std::array<const char*, 8> raw{"topLeft",     "top",    "topRight",   "right",
                                                    "bottomRight", "bottom", "bottomLeft", "left"};
};

// The corners in search order.
const QList<ResizeHandleKind>& resizeHandleCorners();
bool isCorner(ResizeHandleKind kind);
QPointF unitPosition(ResizeHandleKind kind);
// The resize cursor for a frame handle of an element turned by `rotation` radians.
Qt::CursorShape resizeCursor(ResizeHandleKind kind, double rotation);

// A handle of the selected element under the pointer.
struct CanvasHandle {
    enum class Type { resize, rotate, textWidth, textScale, startPoint, endPoint, curve, calloutTail };

    Type type = Type::resize;
    ResizeHandleKind side = ResizeHandleKind::topLeft; // resize, rotate, textWidth

    static CanvasHandle resize(ResizeHandleKind kind) { return {Type::resize, kind}; }
    static CanvasHandle rotate(ResizeHandleKind corner) { return {Type::rotate, corner}; }
    static CanvasHandle textWidth(ResizeHandleKind side) { return {Type::textWidth, side}; }
    static CanvasHandle of(Type type) { return {type, ResizeHandleKind::topLeft}; }

    bool operator==(const CanvasHandle& other) const {
        const bool hasSide = type == Type::resize || type == Type::rotate || type == Type::textWidth;
        return type == other.type && (!hasSide || side == other.side);
    }
};

// Which handle set the selection overlay draws.
enum class HandleLayout { none, endpoints, textBox, frame };
