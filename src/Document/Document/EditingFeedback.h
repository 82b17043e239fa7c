#pragma once

#include "Document/Element/CanvasHandle.h"

#include <QList>
#include <QRectF>
#include <QString>
#include <QUuid>
#include <optional>

// What the editor shows about an edit under way; none of it is saved or undone.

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

struct EditingFeedback {
    // The host side a dragged line end or callout tip snapped to.
    std::optional<EdgeSnapTarget> activeSnapTarget;
    // The alignment guides of the drag under way.
    QList<CanvasGuide> activeGuides;
    // The text element being typed into in place.
    std::optional<QUuid> editingTextID;
    std::optional<CropSession> cropSession;
    // The group whose members are picked one by one.
    std::optional<QUuid> enteredGroupID;
    // Content reaches past the canvas: the editor offers to expand it.
    bool showsCanvasExpansionSuggestion = false;

    bool operator==(const EditingFeedback&) const = default;
};
