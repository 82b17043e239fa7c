#include "Document/Document/StepElements.h"

#include <QHash>
#include <vector>

namespace {

// The kept copy stands for the element exactly: equal, and equal too where equality looks past a
// difference (a picture of the same pixels, a colour of the same hex text, content a kind does not
// use). Pictures and their PNG bytes must be the very same ones, which costs no look at the bytes.
bool sameElement(const CanvasElement& kept, const CanvasElement& element) {
    const CanvasElementKind& a = kept.kind;
    const CanvasElementKind& b = element.kind;
    // The place first: a moved element differs there, and the rest need not be looked at.
    return kept.position == element.position && a.image.cacheKey() == b.image.cacheKey() &&
           a.imagePng.constData() == b.imagePng.constData() && a.imagePng.size() == b.imagePng.size() &&
           a.imagePngKey == b.imagePngKey && a.imagePngRatio == b.imagePngRatio && a.text == b.text &&
           a.start == b.start && a.end == b.end && a.points == b.points && a.number == b.number &&
           kept.color == element.color && kept.borderColor == element.borderColor && kept == element;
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
    // Which of the neighbour's copies each element can share, or null.
    std::vector<const std::shared_ptr<const CanvasElement>*> copies(elements.size(), nullptr);
    qsizetype fresh = 0;
    bool allKept = elements.size() == kept.size();
    for (qsizetype i = 0; i < elements.size(); ++i) {
        const CanvasElement& element = elements[i];
        const std::shared_ptr<const CanvasElement>* copy = keptCopy(i, element.id);
        if (copy != nullptr && sameElement(**copy, element)) {
            allKept = allKept && copy == &kept[i];
            copies[i] = copy;
        } else {
            allKept = false;
            ++fresh;
        }
    }
    if (allKept) {
        // Nothing changed: the list of pointers is shared too.
        m_elements = kept;
        return;
    }
    // Where most elements changed (a nudge of thousands), the step holds the list itself, which the
    // document's next write leaves as it is: no element is copied now. It keeps the few unchanged
    // ones a second time, at most as many as the changed ones.
    const std::shared_ptr<const QList<CanvasElement>> whole =
        2 * fresh > elements.size() ? std::make_shared<const QList<CanvasElement>>(elements) : nullptr;
    m_elements.reserve(elements.size());
    for (qsizetype i = 0; i < elements.size(); ++i) {
        if (copies[i] != nullptr) {
            m_elements.append(*copies[i]);
        } else if (whole) {
            m_elements.append(std::shared_ptr<const CanvasElement>(whole, &whole->at(i)));
        } else {
            m_elements.append(std::make_shared<const CanvasElement>(elements[i]));
        }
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
