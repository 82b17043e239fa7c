/*
 * Picks the cursor for a pointer hovering over the canvas, and the handle to show enlarged.
 * hoverFeedback asks its questions in a fixed order and returns at the first match: the
 * magnifier's source point, a handle of the selection, text being edited, then the elements under
 * the pointer. With a placement tool and nothing under the pointer, toolCursor decides. Nothing is
 * stored here, so each answer reflects the gesture and document at the call.
 */
#include "Editor/Pointer/CanvasHover.h"

#include "Document/Document/CanvasDocument.h"
#include "Editor/Pointer/CanvasGesture.h"
#include "Editor/Pointer/HandleDragMath.h"

using Kind = EditorCursor::Kind;

namespace {

EditorCursor handleCursor(const CanvasHandle& handle, double rotation) {
    switch (handle.type) {
    case CanvasHandle::Type::resize:
    case CanvasHandle::Type::textWidth:
        return {Kind::resize, resizeCursor(handle.side, rotation), 0};
    case CanvasHandle::Type::textScale:
        // The text-scale handle takes the bottom-right shape whatever its `side` holds; only the
        // rotation turns it.
        return {Kind::resize, resizeCursor(ResizeHandleKind::bottomRight, rotation), 0};
    case CanvasHandle::Type::rotate:
        return EditorCursor::of(Kind::rotate);
    case CanvasHandle::Type::startPoint:
    case CanvasHandle::Type::endPoint:
    case CanvasHandle::Type::calloutTail:
        return EditorCursor::of(Kind::crosshair);
    case CanvasHandle::Type::curve:
        return EditorCursor::of(Kind::openHand);
    }
    return EditorCursor::of(Kind::arrow);
}

} // namespace

// The floor of 14 applies before the zoom: a line width of 4 gives 10.4, raised to 14, so 28 on
// screen at zoom 2. The outer limit keeps the bar at least 1 high at tiny zooms.
double highlighterCursorHeight(double lineWidth, double zoom) {
    return std::max(1.0, std::max(14.0, lineWidth * 2.6) * zoom);
}

EditorCursor toolCursor(const CanvasDocument& document) {
    if (placementClickDeselects(document))
        return EditorCursor::of(Kind::arrow);
    if (document.tool() == EditorTool::highlight)
        return {Kind::highlighter, Qt::ArrowCursor,
                highlighterCursorHeight(document.lineWidth(), document.zoom())};
    return EditorCursor::of(Kind::crosshair);
}

std::optional<HoverFeedback> hoverFeedback(const CanvasGesture& gesture, const CanvasDocument& document,
                                           QPointF point) {
    if (!std::holds_alternative<CanvasInteraction::None>(gesture.state()))
        return std::nullopt;
    // Tested ahead of the handles, so the source point wins where the two overlap; no handle is
    // reported, so none is enlarged.
    if (gesture.magnifierSourceHandleHit(point))
        return HoverFeedback{std::nullopt, EditorCursor::of(Kind::openHand)};
    // A hit that does not count falls through to the checks below, so the cursor never promises a
    // drag the press would not start.
    if (const std::optional<CanvasGesture::HandleHit> hit = gesture.handleHit(point);
        hit && gesture.handleCounts(*hit))
        return HoverFeedback{hit->handle, handleCursor(hit->handle, hit->element.rotation)};
    if (document.editingTextID())
        return HoverFeedback{std::nullopt, EditorCursor::of(Kind::iBeam)};
    const double tolerance = elementTolerance(document.zoom());
    if (document.tool() != EditorTool::select) {
        if (document.topAnnotation(point, tolerance))
            return HoverFeedback{std::nullopt, EditorCursor::of(Kind::openHand)};
        return HoverFeedback{std::nullopt, toolCursor(document)};
    }
    return HoverFeedback{
        std::nullopt, EditorCursor::of(document.topElement(point, tolerance) ? Kind::openHand : Kind::arrow)};
}
