#include "Document/Document/StepElements.h"

#include <QHash>

namespace {

// Same enough to restore one for the other. A picture must be the very same one: pixel-equal
// pictures compare equal only after a costly look at every pixel.
bool sameElement(const CanvasElement& kept, const CanvasElement& element) {
    return kept.kind.image.cacheKey() == element.kind.image.cacheKey() && kept == element;
}

} // namespace

StepElements::StepElements(const QList<CanvasElement>& elements, const StepElements& neighbour) {
    const QList<std::shared_ptr<const CanvasElement>>& kept = neighbour.m_elements;
    // Where each id sits in the neighbour, filled only once an element is not found in its own place.
    QHash<QUuid, qsizetype> keptIndex;
    const auto keptCopy = [&](qsizetype index,
                              const QUuid& id) -> const std::shared_ptr<const CanvasElement>* {
        if (index < kept.size() && kept[index]->id == id) {
            return &kept[index];
        }
        if (keptIndex.isEmpty()) {
            keptIndex.reserve(kept.size());
            for (qsizetype i = 0; i < kept.size(); ++i) {
                keptIndex.insert(kept[i]->id, i);
            }
        }
        const auto found = keptIndex.constFind(id);
        return found == keptIndex.cend() ? nullptr : &kept[*found];
    };
    m_elements.reserve(elements.size());
    bool allKept = elements.size() == kept.size();
    for (qsizetype i = 0; i < elements.size(); ++i) {
        const CanvasElement& element = elements[i];
        const std::shared_ptr<const CanvasElement>* copy = keptCopy(i, element.id);
        if (copy != nullptr && sameElement(**copy, element)) {
            allKept = allKept && copy == &kept[i];
            m_elements.append(*copy);
        } else {
            allKept = false;
            m_elements.append(std::make_shared<const CanvasElement>(element));
        }
    }
    if (allKept) {
        // Nothing changed: the list of pointers is shared too.
        m_elements = kept;
    }
}

const CanvasElement* StepElements::find(const QUuid& id) const {
    for (const std::shared_ptr<const CanvasElement>& element : m_elements) {
        if (element->id == id) {
            return element.get();
        }
    }
    return nullptr;
}

QList<CanvasElement> StepElements::toList() const {
    QList<CanvasElement> elements;
    elements.reserve(m_elements.size());
    for (const std::shared_ptr<const CanvasElement>& element : m_elements) {
        elements.append(*element);
    }
    return elements;
}

bool StepElements::sharesCopy(qsizetype index, const StepElements& other, qsizetype otherIndex) const {
    return m_elements[index] == other.m_elements[otherIndex];
}
