#pragma once

#include "Document/Document/CanvasDocument.h"

// One named undo step for an edit that writes the document many times (a slider drag, typing into
// a box while it has the focus), recorded only once the edit first changes something: an edit
// that changes nothing leaves no step to evict real history. The step holds the state from before
// the first change; steps recorded by the writes themselves fold into it.
//
// `begin` starts an edit, `change(write)` runs one write, `end` closes the edit. An undo or a
// redo in the middle of the edit makes the next change record a fresh step.
class InspectorUndoStep {
public:
    InspectorUndoStep(CanvasDocument& document, QString name);

    void begin();
    // Runs the write inside the edit (a write outside one is an edit of its own).
    void change(const std::function<void()>& write);
    void end();
    bool isOpen() const { return m_open; }

private:
    bool hasStepSinceMark() const;

    CanvasDocument& m_document;
    QString m_name;
    bool m_open = false;
    CanvasDocument::UndoMark m_mark;
};
