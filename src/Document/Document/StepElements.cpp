#include "Document/Document/StepElements.h"

#include <QHash>

namespace {

// The kept copy stands for the element exactly: equal, and equal too where equality looks past a
// difference (a picture of the same pixels, a colour of the same hex text, content a kind does not
// use). Pictures and their PNG bytes must be the very same ones, which costs no look at the bytes.
bool sameElement(const CanvasElement& kept, const CanvasElement& element) {
    const CanvasElementKind& a = kept.kind;
    const CanvasElementKind& b = element.kind;
    return a.image.cacheKey() == b.image.cacheKey() && a.imagePng.constData() == b.imagePng.constData() &&
           a.imagePng.size() == b.imagePng.size() && a.imagePngKey == b.imagePngKey &&
           a.imagePngRatio == b.imagePngRatio && a.text == b.text && a.start == b.start && a.end == b.end &&
           a.points == b.points && a.number == b.number && kept.color == element.color &&
           kept.borderColor == element.borderColor && kept == element;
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
