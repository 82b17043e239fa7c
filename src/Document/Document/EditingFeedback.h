#pragma once

#include "Document/Element/CanvasHandle.h"

#include <QRectF>
#include <QString>
#include <QUuid>

// Small records the document publishes to the editor.

// The host side a dragged arrow or line end snapped to (never stored).
struct EdgeSnapTarget {
    QUuid hostID;
    ResizeHandleKind edge = ResizeHandleKind::top;

    bool operator==(const EdgeSnapTarget&) const = default;
};

// An alignment guide shown while elements are dragged.
struct CanvasGuide {
    enum class Axis { horizontal, vertical };

    Axis axis = Axis::vertical;
    double offset = 0;

    // "v-640" for a vertical guide at 640, "h--3" for a horizontal one at -3.7.
    QString id() const;
    bool operator==(const CanvasGuide&) const = default;
};

// An active crop of an image element.
struct CropSession {
    QUuid id;
    QRectF rect;

    bool operator==(const CropSession&) const = default;
};
