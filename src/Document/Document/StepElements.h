#pragma once

#include "Document/Element/CanvasElement.h"

#include <QList>
#include <QUuid>
#include <memory>

// The elements an undo step holds. Steps lie one edit apart, so most elements are the same in
// neighbouring steps: each element is held as a pointer to a copy nobody writes, and a step taken
// beside another reuses that step's copy of every element that is still the same (same id, equal
// value, the very same picture). A step then costs a pointer an element plus the elements that
// changed, however long the history is, and an edit of the document's elements never reaches a
// step that was taken before it. Where most elements changed, the new copies are the list the step
// was taken of, shared with its owner until the owner writes it: taking the step copies nothing.
class StepElements {
public:
    StepElements() = default;
    // Copies of `elements` in their order, sharing `neighbour`'s copies of those that are the same.
    explicit StepElements(const QList<CanvasElement>& elements, const StepElements& neighbour = {});

    qsizetype size() const { return m_elements.size(); }
    bool isEmpty() const { return m_elements.isEmpty(); }
    const CanvasElement& operator[](qsizetype index) const { return *m_elements[index]; }
    // The element with `id`, or null.
    const CanvasElement* find(const QUuid& id) const;
    // The elements as the document lists them.
    QList<CanvasElement> toList() const;
    // Both steps hold one copy of the element at `index` and at `otherIndex` of `other`.
    bool sharesCopy(qsizetype index, const StepElements& other, qsizetype otherIndex) const;

private:
    QList<std::shared_ptr<const CanvasElement>> m_elements;
};
