/*
 * Turns presses, moves and releases on the canvas into changes of the document's open crop
 * session. press() decides whether the gesture drags a grip, drags the whole crop or ends the
 * crop; move() then works out the rectangle from what press() stored, and release() commits on a
 * double click. The session stays in the document and is looked up again by each step, so a crop
 * closed elsewhere leaves later moves without effect.
 */
#include "Editor/Crop/CropOverlayController.h"

#include "Document/Document/CanvasDocument.h"
#include "Document/Element/FrameGeometry.h"
#include "Editor/Crop/CropOverlayGeometry.h"

#include <QLineF>

namespace geometry = CropOverlayGeometry;

CropOverlayController::CropOverlayController(CanvasDocument& document) : m_document(document) {}

std::optional<CanvasElement> CropOverlayController::croppedElement() const {
    const std::optional<CropSession>& session = m_document.cropSession();
    return session ? m_document.element(session->id) : std::nullopt;
}

QPointF CropOverlayController::localPoint(QPointF canvas) const {
    const std::optional<CanvasElement> element = croppedElement();
    return element ? element->localPoint(canvas) : canvas;
}

bool CropOverlayController::isOnElementGroup(QPointF canvas, double zoom) const {
    const std::optional<CanvasElement> element = croppedElement();
    if (!element) {
        return false;
    }
    const double m = geometry::margin(zoom);
    return QRectF(QPointF(0, 0), element->size).adjusted(-m, -m, m, m).contains(element->localPoint(canvas));
}

void CropOverlayController::press(QPointF canvas, double zoom, int clickCount) {
    // A press starts from nothing, so a drag whose release never came cannot carry on into this
    // gesture.
    m_drag.reset();
    m_pressed = false;
    const std::optional<CropSession>& session = m_document.cropSession();
    if (!session || !croppedElement()) {
        return;
    }
    if (!isOnElementGroup(canvas, zoom)) {
        // A click on the canvas beside the element ends the crop, keeping it.
        m_document.commitCrop();
        return;
    }
    const QPointF local = localPoint(canvas);
    m_pressed = true;
    m_pressLocal = local;
    m_clickCount = clickCount;
    const QRectF rect = session->rect;
    // Grips go first because their reach extends into the crop, where the press would otherwise
    // move the whole rectangle. A press on the element but outside the crop starts no drag, yet
    // still counts towards a double click.
    if (const auto grip = geometry::gripHit(local, rect, geometry::hitTolerance(zoom))) {
        m_drag = Drag{grip, rect, local};
    } else if (rect.contains(local)) {
        m_drag = Drag{std::nullopt, rect, local};
    }
}

void CropOverlayController::move(QPointF canvas) {
    const std::optional<CanvasElement> element = croppedElement();
    if (!m_drag || !element) {
        return;
    }
    // Measured from the press and applied to the starting rectangle, not added to the last one, so
    // a pointer that overshoots the bounds and returns brings the edge back with it.
    const QPointF translation = element->localPoint(canvas) - m_drag->startLocal;
    const QRectF bounds = framedContentRect(element->framePreset, element->size);
    const QRectF rect = m_drag->grip
                            ? geometry::resizedRect(m_drag->startRect, *m_drag->grip, translation, bounds)
                            : geometry::movedRect(m_drag->startRect, translation, bounds);
    CropSession session = *m_document.cropSession();
    session.rect = rect;
    m_document.setCropSession(session);
}

void CropOverlayController::release(QPointF canvas) {
    if (!m_pressed) {
        return;
    }
    // Taken before the commit, while the session can still supply the element that turns the
    // canvas point into a local one.
    const bool doubleClick = m_clickCount >= 2 && QLineF(localPoint(canvas), m_pressLocal).length() <= 2;
    m_drag.reset();
    m_pressed = false;
    if (doubleClick) {
        m_document.commitCrop();
    }
}

Qt::CursorShape CropOverlayController::cursor(QPointF canvas, double zoom) const {
    const std::optional<CanvasElement> element = croppedElement();
    if (!element || !isOnElementGroup(canvas, zoom)) {
        return Qt::ArrowCursor;
    }
    const QRectF rect = m_document.cropSession()->rect;
    const QPointF local = element->localPoint(canvas);
    if (const auto grip = geometry::gripHit(local, rect, geometry::hitTolerance(zoom))) {
        return resizeCursor(*grip, element->rotation);
    }
    return rect.contains(local) ? Qt::OpenHandCursor : Qt::ArrowCursor;
}
