/*
 * Places a magnifier's lens beside its source and follows the source while it is dragged. A drag
 * works from stored copies: it shifts the original source point, picks the picture under it, and
 * converts the point to that picture's unit coordinates.
 */
#include "Document/Layout/MagnifierPlacement.h"

#include "Document/Element/FrameGeometry.h"

#include <algorithm>

QRectF magnifierLensFrame(const QRectF& source, double zoom, double canvasWidth, double canvasHeight) {
    const double w = source.width() * zoom;
    const double h = source.height() * zoom;
    double x = source.right() + 28;
    if (x + w > canvasWidth)
        x = source.left() - 28 - w;
    // Neither side had room. A lens wider than the canvas makes the upper bound 0, so it starts at
    // the left edge and runs over on the right.
    if (x < 0)
        x = std::min(std::max(source.center().x() - w / 2, 0.0), std::max(canvasWidth - w, 0.0));
    const double y = std::min(std::max(source.center().y() - h / 2, 0.0), std::max(canvasHeight - h, 0.0));
    return {x, y, w, h};
}

QPointF magnifierSourceUnitPoint(const CanvasElement& host, QPointF canvasPoint) {
    const QPointF local = host.localPoint(canvasPoint);
    const QRectF content = framedContentRect(host.framePreset, host.size);
    return host.unitPoint(QPointF(std::clamp(local.x(), content.left(), content.right()),
                                  std::clamp(local.y(), content.top(), content.bottom())));
}

CanvasElement MagnifierSourceDrag::movedElement(QPointF point, const QList<CanvasElement>& elements) const {
    const QPointF startSource = host.canvasPointOfUnit(original.magnifierSource);
    // Moving by the pointer's travel, not to the pointer itself, keeps the source from jumping
    // when the handle is gripped off its centre.
    const QPointF source = startSource + (point - start);
    // Only a picture the commit accepts may take the source, so the preview never snaps back.
    const CanvasElement* newHost = &host;
    for (auto it = elements.crbegin(); it != elements.crend(); ++it) {
        if (it->isKind(CanvasElementKind::Type::image) && !it->isHidden && !it->isLocked &&
            it->hitTest(source, 0)) {
            newHost = &*it;
            break;
        }
    }
    CanvasElement moved = original;
    moved.anchoredTo = newHost->id;
    moved.magnifierSource = magnifierSourceUnitPoint(*newHost, source);
    return moved;
}
