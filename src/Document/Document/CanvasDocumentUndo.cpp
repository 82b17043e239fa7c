/*
 * Keeps the undo and redo history as two stacks of snapshots. recordUndo stores the state before
 * an edit, while recordUndoIfChanged runs the edit and stores the earlier state only if something
 * differs. stepHistory moves one step between the stacks and restore puts its state back. Steps
 * carry rising serial numbers, on which merging and coalescing rely, and a newly recorded step
 * clears the redo stack.
 */
#include "Document/Document/CanvasDocument.h"

// Leaves the elements empty for the caller to fill. Each call uses up a serial, even if the step
// is then dropped, so serials may have gaps but never repeat.
CanvasDocument::Snapshot CanvasDocument::stepWithoutElements(const QString& name) {
    return Snapshot{
        {},   m_selectedIDs, m_settings, m_arrangement, m_hasAutoArrangedFirstPair, m_toolStyle.counterSize,
        name, m_nextSerial++};
}

CanvasDocument::Snapshot CanvasDocument::currentSnapshot(const QString& name, const StepElements& neighbour) {
    Snapshot snapshot = stepWithoutElements(name);
    snapshot.elements = StepElements(m_elements, neighbour);
    return snapshot;
}

// The reference may point into m_undoStack, so use it before the stack changes. The static empty
// value serves when there is no step.
const StepElements& CanvasDocument::latestUndoElements() const {
    static const StepElements none;
    return m_undoStack.isEmpty() ? none : m_undoStack.last().elements;
}

// Call this before the edit, since it stores the document as it is now.
void CanvasDocument::recordUndo(const QString& name) {
    m_mergeable.reset();
    const bool full = m_undoStack.size() >= undoLimit;
    m_undoStack.append(currentSnapshot(name, latestUndoElements()));
    if (full) {
        m_undoStack.removeFirst();
    }
    m_redoStack.clear();
}

// Returns false if the edit joins the latest step. The serial check makes sure that step is still
// the one the merge began with.
bool CanvasDocument::recordUndo(const QString& name, const UndoMerge& merge) {
    if (m_mergeable && m_mergeable->key == merge.key && merge.at - m_mergeable->at <= merge.window &&
        !m_undoStack.isEmpty() && m_undoStack.last().serial == m_mergeable->serial) {
        // The window counts from the last merged edit, not the first. With a window of 1, edits at
        // 0, 0.8 and 1.6 all share one step.
        m_mergeable->at = merge.at;
        return false;
    }
    recordUndo(name);
    // Must come after recordUndo, which clears m_mergeable.
    m_mergeable = MergeableStep{merge.key, m_undoStack.last().serial, merge.at};
    return true;
}

bool CanvasDocument::recordUndoIfChanged(const QString& name, const std::function<void()>& change) {
    Snapshot before = stepWithoutElements(name);
    // Shares the list until the change writes it; copied into the step only when it records.
    const QList<CanvasElement> elementsBefore = m_elements;
    change();
    if (elementsBefore == m_elements && before.selection == m_selectedIDs && before.settings == m_settings &&
        before.arrangement == m_arrangement &&
        before.hasAutoArrangedFirstPair == m_hasAutoArrangedFirstPair) {
        return false;
    }
    before.elements = StepElements(elementsBefore, latestUndoElements());
    m_mergeable.reset();
    m_undoStack.append(std::move(before));
    if (m_undoStack.size() > undoLimit) {
        m_undoStack.removeFirst();
    }
    m_redoStack.clear();
    return true;
}

// Holds the serial the next step will get, so steps recorded from now on compare as equal or
// greater.
CanvasDocument::UndoMark CanvasDocument::undoMark() const {
    return UndoMark{m_nextSerial};
}

void CanvasDocument::coalesceUndo(UndoMark mark, const QString& name) {
    // The first step recorded at or after the mark holds the state from before the operation.
    qsizetype first = -1;
    for (qsizetype i = 0; i < m_undoStack.size(); ++i) {
        if (m_undoStack[i].serial >= mark.serial) {
            first = i;
            break;
        }
    }
    if (first < 0) {
        return;
    }
    // Each step holds the state before its edit, so the first alone can undo them all. With a mark
    // of 7 and steps 7, 8 and 9, only 7 stays, under the new name.
    m_undoStack.resize(first + 1);
    m_undoStack[first].name = name;
    m_redoStack.clear();
}

void CanvasDocument::stepHistory(QList<Snapshot>& source, QList<Snapshot>& destination) {
    if (source.isEmpty()) {
        return;
    }
    // The name crosses over with the step, so "Undo Add Text" is followed by "Redo Add Text".
    const Snapshot snapshot = source.takeLast();
    // The step it brings back differs from the state now only by the one edit.
    destination.append(currentSnapshot(snapshot.name, snapshot.elements));
    restore(snapshot);
}

void CanvasDocument::undo() {
    const ChangeBatch batch(*this);
    stepHistory(m_undoStack, m_redoStack);
}

void CanvasDocument::redo() {
    const ChangeBatch batch(*this);
    stepHistory(m_redoStack, m_undoStack);
}

void CanvasDocument::restore(const Snapshot& snapshot) {
    // Compared before setSettings overwrites the old size.
    const bool sameSize = snapshot.settings.size == m_settings.size;
    // The elements go first because the selection is then checked against the restored list.
    setElements(snapshot.elements.toList());
    QSet<QUuid> selection;
    for (const QUuid& id : snapshot.selection) {
        if (containsElement(id)) {
            selection.insert(id);
        }
    }
    setSelectedIDs(selection);
    setSettings(snapshot.settings);
    setArrangement(snapshot.arrangement);
    m_hasAutoArrangedFirstPair = snapshot.hasAutoArrangedFirstPair;
    // The markers came back with the elements; only the size for new ones follows them.
    if (snapshot.counterSize != m_toolStyle.counterSize) {
        m_toolStyle.counterSize = snapshot.counterSize;
        Q_EMIT counterSizeChanged();
        Q_EMIT toolStyleChanged();
    }
    setEditingTextID(std::nullopt);
    // The next edit must start a step of its own instead of joining one from before the undo.
    m_mergeable.reset();
    if (!sameSize) {
        requestFit();
    }
}

// m_nextSerial keeps counting, so a mark taken earlier still compares correctly with later steps.
void CanvasDocument::clearHistory() {
    m_undoStack.clear();
    m_redoStack.clear();
    m_mergeable.reset();
}

QString CanvasDocument::undoMenuTitle() const {
    return m_undoStack.isEmpty() ? QStringLiteral("Undo") : QStringLiteral("Undo ") + m_undoStack.last().name;
}

QString CanvasDocument::redoTitle() const {
    return m_redoStack.isEmpty() ? QStringLiteral("Redo") : QStringLiteral("Redo ") + m_redoStack.last().name;
}
