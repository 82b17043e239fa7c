/*
 * Changes the canvas size, the view onto it and the room it gives its content. An explicit resize
 * refits the arrangement and recentres the view, whereas expanding adds room at the edges and
 * shifts elements so that they stay put on screen. Viewport does the coordinate and pan
 * arithmetic; the methods here supply the canvas size and store the results.
 */
#include "Document/Document/CanvasDocument.h"
#include "Document/Document/CanvasOverflow.h"
#include "Platform/InputLimits.h"

#include <algorithm>
#include <cmath>

namespace {

// Infinity and NaN keep the current side, so one bad dimension doesn't spoil the other; finite
// values are held within the input limits.
double clampedSide(double side, double current) {
    if (!std::isfinite(side)) {
        return current;
    }
    return std::min(InputLimits::maxCanvasSide, std::max(InputLimits::minCanvasSide, side));
}

double finiteOrZero(double value) {
    return std::isfinite(value) ? value : 0;
}

} // namespace

void CanvasDocument::setCanvasSize(double width, double height) {
    const ChangeBatch batch(*this);
    const QSizeF current = m_settings.size;
    const QSizeF size(clampedSide(width, current.width()), clampedSide(height, current.height()));
    if (size.width() == current.width() && size.height() == current.height()) {
        return;
    }
    CanvasSettings settings = m_settings;
    settings.size = size;
    setSettings(settings);
    // The refit comes after the new settings are stored, because it works from the canvas as it
    // now is.
    refitArrangementToCanvas();
    setPanOffset(QSizeF(0, 0));
    requestFit();
}

// setCanvasSize records no undo of its own, so user-facing resizes go through here. A size that
// clamps back to the current one changes nothing.
void CanvasDocument::resizeCanvas(double width, double height) {
    recordUndoIfChanged(QStringLiteral("Resize Canvas"), [&] { setCanvasSize(width, height); });
}

QPointF CanvasDocument::canvasPoint(QPointF viewPoint, QSizeF viewSize) const {
    return m_viewport.canvasPoint(viewPoint, viewSize, m_settings.size);
}

void CanvasDocument::zoomAround(double zoom, QPointF viewPoint, QSizeF viewSize) {
    if (!std::isfinite(zoom)) {
        return;
    }
    const double z = std::min(Viewport::maximumZoom, std::max(Viewport::minimumZoom, zoom));
    if (viewSize.width() > 0 && viewSize.height() > 0) {
        // The canvas point under the pointer must be read before the zoom changes; the pan is then
        // chosen to bring that same point back under the pointer. Without a usable view size, just
        // the zoom is set.
        const QPointF underPointer = canvasPoint(viewPoint, viewSize);
        setZoom(z);
        setPanOffset(m_viewport.panShowing(underPointer, viewPoint, viewSize, m_settings.size));
    } else {
        setZoom(z);
    }
}

void CanvasDocument::clampPan(QSizeF viewSize) {
    // Written as a negated comparison so that a NaN side also returns.
    if (!(viewSize.width() > 0) || !(viewSize.height() > 0)) {
        return;
    }
    setPanOffset(m_viewport.clampedPan(viewSize, m_settings.size));
}

std::optional<QRectF> CanvasDocument::contentBounds() const {
    QList<QRectF> boxes;
    for (const CanvasElement& element : m_elements) {
        if (!element.isHidden) {
            boxes.append(element.bounds());
        }
    }
    return unitedRect(boxes);
}

bool CanvasDocument::contentOverflowsCanvas() const {
    const std::optional<QRectF> bounds = contentBounds();
    return bounds && sticksOutOfCanvas(*bounds, m_settings.size);
}

void CanvasDocument::expandCanvas() {
    const ChangeBatch batch(*this);
    // Cleared before the overflow check, so the suggestion goes away even when there's nothing to
    // expand.
    setShowsCanvasExpansionSuggestion(false);
    if (!contentOverflowsCanvas()) {
        return;
    }
    recordUndo(QStringLiteral("Expand Canvas"));
    growCanvasToContent();
    requestFit();
}

void CanvasDocument::growCanvasToContent() {
    const ChangeBatch batch(*this);
    const std::optional<QRectF> bounds = contentBounds();
    if (!bounds) {
        return;
    }
    const QSizeF canvas = m_settings.size;
    // Rounds the missing room up to whole units and treats content inside the edge as 0: a left
    // bound of -12.3 needs 13, one of 5 needs none.
    const auto need = [](double value) { return std::max(0.0, finiteOrZero(std::ceil(value))); };
    const double left = need(-bounds->left());
    const double top = need(-bounds->top());
    const double right = need(bounds->right() - canvas.width());
    const double bottom = need(bounds->bottom() - canvas.height());
    if (!(left + top + right + bottom > 0)) {
        return;
    }
    // When room is short, content sticking out on the left and top is brought in first.
    const double horizontal = std::max(0.0, InputLimits::maxCanvasSide - canvas.width());
    const double vertical = std::max(0.0, InputLimits::maxCanvasSide - canvas.height());
    EdgeExtension edges;
    // With 100 units of room, 70 needed on the left and 50 on the right, the left gets 70 and the
    // right the remaining 30.
    edges.left = std::min(horizontal, left);
    edges.right = std::min(horizontal - edges.left, right);
    edges.top = std::min(vertical, top);
    edges.bottom = std::min(vertical - edges.top, bottom);
    growCanvas(edges);
}

// Records no undo; expandCanvas does that before calling. The origin is the top left corner, so
// room added on the left or top means moving the content by that amount, while room on the right
// or bottom needs no shift.
void CanvasDocument::growCanvas(const EdgeExtension& edges) {
    const ChangeBatch batch(*this);
    if (edges.left + edges.right == 0 && edges.top + edges.bottom == 0) {
        return;
    }
    m_canvasExtension.left += edges.left;
    m_canvasExtension.top += edges.top;
    m_canvasExtension.right += edges.right;
    m_canvasExtension.bottom += edges.bottom;
    const QPointF shift(edges.left, edges.top);
    QList<CanvasElement> elements = m_elements;
    for (CanvasElement& element : elements) {
        element.position += shift;
        // Callout tips are canvas points and must shift too; ties are relative to their host and
        // stay valid as they are.
        if (element.calloutTarget) {
            *element.calloutTarget += shift;
        }
    }
    setElements(elements);
    // The content stays still on screen.
    const QSizeF pan = m_viewport.panOffset;
    const double zoom = m_viewport.zoom;
    // Growth moves the canvas centre, and the pan makes up for it. Adding 40 on the left at zoom 2
    // changes the horizontal pan by 2 * (20 - 40) = -40; equal growth on both sides changes it by
    // 0.
    setPanOffset(QSizeF(pan.width() + zoom * ((edges.left + edges.right) / 2 - edges.left),
                        pan.height() + zoom * ((edges.top + edges.bottom) / 2 - edges.top)));
    CanvasSettings settings = m_settings;
    settings.size += QSizeF(edges.left + edges.right, edges.top + edges.bottom);
    setSettings(settings);
}
