#pragma once

#include "Document/Element/CanvasElement.h"

#include <QList>
#include <QSet>
#include <QUuid>

// The elements of `elements` whose ids are in `ids`, in their order. When that is all of them, the
// very list comes back, sharing its data: a large selection is often everything, and copying each
// element of it costs more than looking them all up.
QList<CanvasElement> elementsWithIDs(const QList<CanvasElement>& elements, const QSet<QUuid>& ids);

// Whether any element of `elements` whose id is in `ids` passes `test`, asked in their order and
// stopping at the first that does. The elements are read where they lie: views ask after every
// change, and copying a selection of thousands costs more than the question.
template <typename Test>
bool anyWithIDs(const QList<CanvasElement>& elements, const QSet<QUuid>& ids, const Test& test) {
    if (ids.isEmpty()) {
        return false;
    }
    for (const CanvasElement& element : elements) {
        if (ids.contains(element.id) && test(element)) {
            return true;
        }
    }
    return false;
}
