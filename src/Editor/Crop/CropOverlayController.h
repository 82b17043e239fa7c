#pragma once

#include "Document/Element/CanvasHandle.h"

#include <QPointF>
#include <QRectF>
#include <Qt>
#include <optional>

class CanvasDocument;
struct CanvasElement;

// What the pointer does to an open crop: a press on a grip or edge moves the edges it names, a
// press inside the crop moves it, a press on the canvas outside the element commits, and a double
// click on the element that moved at most 2 points commits too. Every intermediate rectangle goes
// into the document's session; only the commit records a step. Points are canvas points; the
// controller turns them into the element's own unrotated points.
class CropOverlayController {
public:
    explicit CropOverlayController(CanvasDocument& document);

    // The element being cropped, when a session is open and its element exists.
    std::optional<CanvasElement> croppedElement() const;
    // Whether a canvas point lies on the element or within the grips' reach around it.
    bool isOnElementGroup(QPointF canvas, double zoom) const;

    // `clickCount` 2 for the second press of a double click.
    void press(QPointF canvas, double zoom, int clickCount = 1);
    void move(QPointF canvas);
    void release(QPointF canvas);
    bool isDragging() const { return m_drag.has_value(); }

    // The cursor over a canvas point: a grip's resize cursor, the open hand inside the crop, else
    // the arrow.
    Qt::CursorShape cursor(QPointF canvas, double zoom) const;

private:
    struct Drag {
        std::optional<ResizeHandleKind> grip; // none: a move of the whole rectangle
        QRectF startRect;
        QPointF startLocal;
    };

    QPointF localPoint(QPointF canvas) const;

    CanvasDocument& m_document;
    std::optional<Drag> m_drag;
    QPointF m_pressLocal;
    int m_clickCount = 0;
    bool m_pressed = false;
};
