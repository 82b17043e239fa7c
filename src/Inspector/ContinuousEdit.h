#pragma once

#include <QString>
#include <functional>

class CanvasDocument;

// One user gesture that writes a value many times (a slider drag, a session in the colour picker)
// as at most one undo step: the step is recorded before the first write that changes the canvas
// model, and later writes of the gesture fold into it. A gesture that changes nothing undoable
// (only the style of new elements, or the value already in effect) records nothing. Shared by the
// style bar's sliders and colour wells and the inspector's slider rows.
class ContinuousEdit {
public:
    ContinuousEdit(CanvasDocument& document, QString name);

    // A drag, or a picker session, starts and ends.
    void begin();
    void end();
    bool isActive() const { return m_active; }
    // Runs one write of the gesture; outside a gesture it is a gesture of its own (an assistive
    // increment, a single pick), with its own step.
    void apply(const std::function<void()>& write);

    const QString& name() const { return m_name; }
    void setName(const QString& name) { m_name = name; }

private:
    CanvasDocument& m_document;
    QString m_name;
    bool m_active = false;
    bool m_recorded = false;
};
