/*
 * Deletes, duplicates and restacks the selected elements. The element list runs from back to
 * front, so appending puts an element on top. Each operation returns early when there is nothing
 * selected to act on, and records its undo step before it changes the elements. Deleting and
 * duplicating also mend the anchors between elements, so that none is left naming a host that is
 * gone, and renumber the counters afterwards.
 */
#include "Document/Document/CanvasDocument.h"

#include <algorithm>

void CanvasDocument::deleteSelection() {
    const ChangeBatch batch(*this);
    if (m_selectedIDs.isEmpty()) {
        return;
    }
    recordUndo(QStringLiteral("Delete"));
    // Collected from the list and not taken from the selection, so it holds only ids of elements
    // that exist.
    QSet<QUuid> removed;
    for (const CanvasElement& e : m_elements) {
        if (m_selectedIDs.contains(e.id)) {
            removed.insert(e.id);
        }
    }
    QList<CanvasElement> kept;
    for (const CanvasElement& e : m_elements) {
        // Direct followers go with their host, but only one level deep. If B is anchored to A and
        // C to B, deleting A removes A and B, while C stays and is released below.
        if (!m_selectedIDs.contains(e.id) && !(e.anchoredTo && removed.contains(*e.anchoredTo))) {
            kept.append(e);
        }
    }
    // Followers of removed followers stay, but no longer name a host that is gone.
    QSet<QUuid> present;
    for (const CanvasElement& e : kept) {
        present.insert(e.id);
    }
    for (CanvasElement& e : kept) {
        if (e.anchoredTo && !present.contains(*e.anchoredTo)) {
            e.anchoredTo.reset();
            e.anchorCenter.reset();
            e.anchorSize.reset();
            e.anchorRotation.reset();
        }
    }
    setElements(kept);
    setSelectedIDs({});
    setEditingTextID(std::nullopt);
    setEnteredGroupID(std::nullopt);
    detachMissingHosts();
    renumberCounters();
}

void CanvasDocument::duplicateSelection(double dx, double dy) {
    const ChangeBatch batch(*this);
    if (m_selectedIDs.isEmpty()) {
        return;
    }
    recordUndo(QStringLiteral("Duplicate"));
    QSet<QUuid> copies;
    QHash<QUuid, QUuid> copyOf;
    QHash<QUuid, QUuid> groupOf;
    // The loop needs a fixed list, because setElements changes m_elements with each copy; this way
    // the new copies are not visited themselves.
    const QList<CanvasElement> sources = m_elements;
    for (const CanvasElement& source : sources) {
        if (!m_selectedIDs.contains(source.id)) {
            continue;
        }
        CanvasElement copy(QUuid::createUuid(), source.kind, source.position + QPointF(dx, dy), source.size);
        copy.copyAttributes(source);
        // Copies from one group share a fresh group id, so they form a group of their own and do
        // not join the original.
        if (source.groupID) {
            if (!groupOf.contains(*source.groupID)) {
                groupOf.insert(*source.groupID, QUuid::createUuid());
            }
            copy.groupID = groupOf.value(*source.groupID);
        }
        copyOf.insert(source.id, copy.id);
        QList<CanvasElement> elements = m_elements;
        elements.append(copy);
        setElements(elements);
        copies.insert(copy.id);
    }
    // Anchors need a second pass, since a follower may come before its host in the list and copyOf
    // is complete only after the first. The index is kept because writeElement is addressed by it.
    for (int i = 0; i < m_elements.size(); ++i) {
        const CanvasElement& e = m_elements[i];
        if (!copies.contains(e.id) || !e.anchoredTo) {
            continue;
        }
        if (copyOf.contains(*e.anchoredTo)) {
            CanvasElement remapped = e;
            // Host and follower moved by the same dx and dy, so the relative anchor records copied
            // from the source still hold and only the host id changes.
            remapped.anchoredTo = copyOf.value(*e.anchoredTo);
            writeElement(i, remapped);
        } else if (containsElement(*e.anchoredTo)) {
            // The host was not copied: the copy follows the same host from where the copy lies.
            refreshAnchor(e.id);
        } else {
            CanvasElement loose = e;
            loose.anchoredTo.reset();
            loose.anchorCenter.reset();
            loose.anchorSize.reset();
            loose.anchorRotation.reset();
            writeElement(i, loose);
        }
    }
    renumberCounters();
    setSelectedIDs(copies);
}

void CanvasDocument::moveSelectionOneStep(int step) {
    const ChangeBatch batch(*this);
    const std::optional<int> index = selectedIndex();
    if (!index) {
        return;
    }
    const int last = int(m_elements.size()) - 1;
    // The target is held within the list: among five elements, index 3 with a step of 4 ends at 4.
    // An element already at the end it is moving towards gets no undo step.
    const int target = *index + step <= 0 ? 0 : std::min(*index + step, last);
    if (target == *index) {
        return;
    }
    recordUndo(step > 0 ? QStringLiteral("Bring Forward") : QStringLiteral("Send Backward"));
    QList<CanvasElement> elements = m_elements;
    // The element is taken out first, so target is its final index. In A, B, C, moving B up by one
    // leaves A, C and inserts at 2, giving A, C, B.
    const CanvasElement moving = elements.takeAt(*index);
    setElements(elements);
    elements.insert(target, moving);
    setElements(elements);
}

namespace {

// Both lists keep the original order, so several selected elements keep their stacking among
// themselves when moved together. The results are appended, so the caller has to pass empty lists.
void splitBySelection(const QList<CanvasElement>& elements, const QSet<QUuid>& selected,
                      QList<CanvasElement>& chosen, QList<CanvasElement>& others) {
    for (const CanvasElement& e : elements) {
        (selected.contains(e.id) ? chosen : others).append(e);
    }
}

} // namespace

void CanvasDocument::bringSelectionToFront() {
    const ChangeBatch batch(*this);
    if (m_selectedIDs.isEmpty()) {
        return;
    }
    recordUndo(QStringLiteral("Bring to Front"));
    QList<CanvasElement> chosen, others;
    splitBySelection(m_elements, m_selectedIDs, chosen, others);
    setElements(others);
    // With A and C selected in A, B, C, D, the result is B, D, A, C.
    setElements(others + chosen);
}

void CanvasDocument::sendSelectionToBack() {
    const ChangeBatch batch(*this);
    if (m_selectedIDs.isEmpty()) {
        return;
    }
    recordUndo(QStringLiteral("Send to Back"));
    QList<CanvasElement> chosen, others;
    splitBySelection(m_elements, m_selectedIDs, chosen, others);
    setElements(others);
    // The same selection of A and C in A, B, C, D gives A, C, B, D here.
    setElements(chosen + others);
}
