/*
 * Collects matching indexes first and copies elements second, so a full match is known before
 * anything is copied.
 */
#include "Document/Element/ElementsWithIDs.h"

QList<CanvasElement> elementsWithIDs(const QList<CanvasElement>& elements, const QSet<QUuid>& ids) {
    QList<qsizetype> picked;
    for (qsizetype i = 0; i < elements.size(); ++i) {
        if (ids.contains(elements[i].id)) {
            picked.append(i);
        }
    }
    // Equal counts mean that no element was left out; an empty list also returns here.
    if (picked.size() == elements.size()) {
        return elements;
    }
    QList<CanvasElement> found;
    found.reserve(picked.size());
    for (const qsizetype i : picked) {
        found.append(elements[i]);
    }
    return found;
}
