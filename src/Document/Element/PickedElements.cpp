/*
 * Builds and compares selections that refer to a shared element list by index. Equality tries the
 * cheap sharing test before reading elements.
 */
#include "Document/Element/PickedElements.h"

PickedElements::PickedElements(QList<CanvasElement> elements) : m_elements(std::move(elements)) {}

PickedElements::PickedElements(std::initializer_list<CanvasElement> elements) : m_elements(elements) {}

PickedElements PickedElements::withIDs(const QList<CanvasElement>& elements, const QSet<QUuid>& ids) {
    QList<qsizetype> picked;
    for (qsizetype i = 0; i < elements.size(); ++i) {
        if (ids.contains(elements[i].id)) {
            picked.append(i);
        }
    }
    PickedElements result(elements);
    // When every element is picked the index list is dropped; no match in a filled list keeps an
    // empty one, which means nothing picked rather than everything.
    if (picked.size() != elements.size()) {
        result.m_picked = std::move(picked);
    }
    return result;
}

bool PickedElements::isSharedWith(const PickedElements& other) const {
    if (!m_elements.isSharedWith(other.m_elements) || m_picked.has_value() != other.m_picked.has_value()) {
        return false;
    }
    // False does not mean different: two withIDs() calls build separate index lists, even for
    // equal picks.
    return !m_picked || m_picked->isSharedWith(*other.m_picked);
}

bool PickedElements::operator==(const PickedElements& other) const {
    if (size() != other.size()) {
        return false;
    }
    if (isSharedWith(other)) {
        return true;
    }
    for (qsizetype i = 0; i < size(); ++i) {
        if (!((*this)[i] == other[i])) {
            return false;
        }
    }
    return true;
}
