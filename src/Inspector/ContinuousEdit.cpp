/*
 * Folds the repeated writes of one gesture into a single undo step by remembering whether a step
 * has been recorded since begin.
 */
#include "Inspector/ContinuousEdit.h"

#include "Document/Document/CanvasDocument.h"

ContinuousEdit::ContinuousEdit(CanvasDocument& document, QString name)
    : m_document(document), m_name(std::move(name)) {}

void ContinuousEdit::begin() {
    m_active = true;
    m_recorded = false;
}

void ContinuousEdit::end() {
    m_active = false;
    m_recorded = false;
}

void ContinuousEdit::apply(const std::function<void()>& write) {
    if (!m_active) {
        m_document.recordUndoIfChanged(m_name, write);
        return;
    }
    if (m_recorded) {
        write();
        return;
    }
    // Stays false while writes change nothing, so the next one tries again.
    m_recorded = m_document.recordUndoIfChanged(m_name, write);
}
