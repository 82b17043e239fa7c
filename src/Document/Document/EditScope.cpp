#include "Document/Document/EditScope.h"

EditScope::EditScope(CanvasDocument& document, const QString& name,
                     const std::optional<CanvasDocument::UndoMerge>& merge)
    : m_document(document), m_name(name) {
    if (merge) {
        m_document.recordUndo(name, *merge);
    } else {
        m_document.recordUndo(name);
    }
    // The step recorded or merged into: everything from it on is this edit.
    m_mark = CanvasDocument::UndoMark{m_document.undoStack().last().serial};
}

EditScope::~EditScope() {
    m_document.coalesceUndo(m_mark, m_name);
}
