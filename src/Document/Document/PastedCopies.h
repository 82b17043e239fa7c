#pragma once

#include "Document/Element/CanvasElement.h"

#include <QList>
#include <QSet>
#include <QUuid>

// Copies of copied elements as a paste puts them on the canvas: each with an id of its own, 26 points
// right of and below its original, unlocked, shown and out of any group or tie; a follower or a
// callout copied with its host follows the copy of the host. Needs no document, so that the copies of
// a large paste can be made on a worker thread.
struct PastedCopies {
    static constexpr double offset = 26;

    QList<CanvasElement> elements;
    // The ids of `elements`: the selection the paste leaves.
    QSet<QUuid> ids;
};

PastedCopies pastedCopies(const QList<CanvasElement>& copied);
