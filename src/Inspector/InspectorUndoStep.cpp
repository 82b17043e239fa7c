#include "Inspector/InspectorUndoStep.h"

namespace {

struct ModelState {
    QList<CanvasElement> elements;
    QSet<QUuid> selection;
    CanvasSettings settings;
    std::optional<CanvasArrangement> arrangement;
    bool firstPair = false;

    static ModelState of(const CanvasDocument& document) {
        return {document.elements(), document.selectedIDs(), document.settings(), document.arrangement(),
                document.hasAutoArrangedFirstPair()};
    }
    bool sameCanvas(const ModelState& other) const {
        return elements == other.elements && settings == other.settings && arrangement == other.arrangement;
    }
    void writeTo(CanvasDocument& document) const {
        document.setElements(elements);
        document.setSelectedIDs(selection);
        document.setSettings(settings);
        document.setArrangement(arrangement);
        document.setHasAutoArrangedFirstPair(firstPair);
    }
};

} // namespace

InspectorUndoStep::InspectorUndoStep(CanvasDocument& document, QString name)
    : m_document(document), m_name(std::move(name)) {}

void InspectorUndoStep::begin() {
    m_open = true;
    m_mark = m_document.undoMark();
}

bool InspectorUndoStep::hasStepSinceMark() const {
    const QList<CanvasDocument::Snapshot>& stack = m_document.undoStack();
    return !stack.isEmpty() && stack.last().serial >= m_mark.serial;
}

void InspectorUndoStep::change(const std::function<void()>& write) {
    const bool alone = !m_open;
    if (alone) {
        begin();
    }
    {
        // Listeners see the finished change once, not the state put back to record the step.
        const CanvasDocument::ChangeBatch batch(m_document);
        const ModelState before = ModelState::of(m_document);
        const bool hadStep = hasStepSinceMark();
        write();
        const ModelState after = ModelState::of(m_document);
        if (!hadStep && !hasStepSinceMark() && !after.sameCanvas(before)) {
            // The first change of the edit (or the first after its step was undone): the step
            // holds the state from before this write.
            before.writeTo(m_document);
            m_mark = m_document.undoMark();
            m_document.recordUndo(m_name);
            after.writeTo(m_document);
        }
        if (hasStepSinceMark()) {
            m_document.coalesceUndo(m_mark, m_name);
        }
    }
    if (alone) {
        end();
    }
}

void InspectorUndoStep::end() {
    m_open = false;
}
