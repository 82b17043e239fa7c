#pragma once

#include "Document/Document/EditorTool.h"
#include "Document/Element/CanvasElement.h"
#include "Document/Element/CanvasHandle.h"
#include "Document/Layout/MagnifierPlacement.h"

#include <QHash>
#include <QList>
#include <QPointF>
#include <QSet>
#include <QUuid>
#include <optional>
#include <variant>

// What the mouse gesture under way on the canvas is doing. Points are canvas points; elements are
// copies taken when the state was entered, so every step computes from the start of the drag.
namespace CanvasInteraction {

// The button went down on an element; nothing has moved yet.
struct Pressed {
    std::optional<QUuid> id;
    bool additive = false;
    bool wasSelected = false;
    QPointF start;
};
// The selection is being dragged; `origins` holds each element's position when the move began.
struct Moving {
    QHash<QUuid, QPointF> origins;
    QPointF start;
};
// A resize, text-width or text-scale handle is being dragged.
struct Resizing {
    QUuid id;
    CanvasHandle handle;
    CanvasElement original;
    QPointF start;
};
// `grabAngle` is the angle (radians) of the press point about the element's position.
struct Rotating {
    QUuid id;
    CanvasElement original;
    double grabAngle = 0;
};
// An end of an arrow or line, or the tail of a callout.
struct Endpoint {
    QUuid id;
    bool isStart = false;
    CanvasElement original;
};
// The curve handle of an arrow.
struct Bending {
    QUuid id;
    CanvasElement original;
};
// The source handle of the selected magnifier; the document changes only at the release.
struct MagnifierSource {
    MagnifierSourceDrag drag;
    QPointF current;
};
// A new shape spanned by a drawing tool; `hostID` is the picture under the press.
struct Drawing {
    EditorTool tool = EditorTool::rectangle;
    QPointF start;
    QPointF current;
    std::optional<QUuid> hostID;
};
// A highlight stroke: its first point and, once moved, the end of the bar.
struct Freehand {
    QList<QPointF> points;
    std::optional<QUuid> hostID;
};
// A selection rectangle adding to `base`.
struct Marquee {
    QPointF start;
    QPointF current;
    QSet<QUuid> base;
};
struct None {};

using State = std::variant<Pressed, Moving, Resizing, Rotating, Endpoint, Bending, MagnifierSource, Drawing,
                           Freehand, Marquee, None>;

// True for the states that change elements while the button is down.
bool editsElement(const State& state);

} // namespace CanvasInteraction
