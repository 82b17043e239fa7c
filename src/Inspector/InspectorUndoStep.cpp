#include "Inspector/InspectorUndoStep.h"

namespace {

// The canvas model as an undo step holds it, in the document's own lists.
struct ModelState {
    QList<CanvasElement> elements;
    QSet<QUuid> selection;
    CanvasSettings settings;
    std::optional<CanvasArrangement> arrangement;
    bool hasAutoArrangedFirstPair = false;
    double counterSize = 0;
};

ModelState modelStateOf(const CanvasDocument& document) {
    return {document.elements(),
            document.selectedIDs(),
            document.settings(),
            document.arrangement(),
            document.hasAutoArrangedFirstPair(),
            document.counterSize()};
}

bool sameCanvas(const ModelState& a, const ModelState& b) {
    return a.elements == b.elements && a.settings == b.settings && a.arrangement == b.arrangement;
}

void writeModelState(CanvasDocument& document, const ModelState& state) {
    // First: the markers it resizes are then put back as the state holds them.
    if (document.counterSize() != state.counterSize) {
        document.setCounterSize(state.counterSize);
    }
    document.setElements(state.elements);
    document.setSelectedIDs(state.selection);
    document.setSettings(state.settings);
    document.setArrangement(state.arrangement);
    document.setHasAutoArrangedFirstPair(state.hasAutoArrangedFirstPair);
}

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
        const ModelState before = modelStateOf(m_document);
        const bool hadStep = hasStepSinceMark();
        write();
        const ModelState after = modelStateOf(m_document);
        if (!hadStep && !hasStepSinceMark() && !sameCanvas(after, before)) {
            // The first change of the edit (or the first after its step was undone): the step
            // holds the state from before this write.
            writeModelState(m_document, before);
            m_mark = m_document.undoMark();
            m_document.recordUndo(m_name);
            writeModelState(m_document, after);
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
