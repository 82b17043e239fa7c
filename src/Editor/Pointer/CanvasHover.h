#pragma once

#include "Document/Element/CanvasHandle.h"

#include <QPointF>
#include <Qt>
#include <optional>

class CanvasDocument;
class CanvasGesture;

// The pointer's look over the canvas: what a press there would do.
struct EditorCursor {
    enum class Kind { arrow, openHand, closedHand, iBeam, crosshair, resize, rotate, highlighter };

    Kind kind = Kind::arrow;
    // The system shape of a resize cursor.
    Qt::CursorShape resizeShape = Qt::ArrowCursor;
    // The highlighter bar's height on screen, in points.
    double highlighterHeight = 0;

    static EditorCursor of(Kind kind) { return {kind, Qt::ArrowCursor, 0}; }
    bool operator==(const EditorCursor&) const = default;
};

struct HoverFeedback {
    // The handle of the selected element under the pointer; the selection overlay enlarges it.
    std::optional<CanvasHandle> handle;
    EditorCursor cursor;
};

// What hovering over a canvas point shows; nothing while a drag is under way, which owns the cursor.
std::optional<HoverFeedback> hoverFeedback(const CanvasGesture& gesture, const CanvasDocument& document,
                                           QPointF canvasPoint);

// The cursor of the current tool away from elements and handles.
EditorCursor toolCursor(const CanvasDocument& document);

// The highlighter cursor's bar height on screen for a line width at a zoom.
double highlighterCursorHeight(double lineWidth, double zoom);
