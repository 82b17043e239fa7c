#pragma once

#include <QPointF>
#include <QUuid>

// Ties an arrow's or line's end, or a callout tip, to a place on a host element: a unit point of
// the host's frame ((0.5, 0.5) is its centre).
struct PointAttachment {
    QUuid hostID;
    QPointF unit;

    bool operator==(const PointAttachment&) const = default;
};
