#pragma once

#include "Document/Element/CanvasElement.h"

#include <QPointF>
#include <QSizeF>
#include <QUuid>
#include <cmath>

// An element of the kind at the given place, with an id of its own.
inline CanvasElement makeElement(const CanvasElementKind& kind, QPointF position = {100, 100},
                                 QSizeF size = {80, 40}) {
    return CanvasElement(QUuid::createUuid(), kind, position, size);
}

// Whether two points agree on both axes within the tolerance.
inline bool near(QPointF a, QPointF b, double tolerance = 1e-6) {
    return std::abs(a.x() - b.x()) <= tolerance && std::abs(a.y() - b.y()) <= tolerance;
}
