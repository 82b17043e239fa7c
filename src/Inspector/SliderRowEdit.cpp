/*
 * Runs slider writes inside one undo step: begin opens it, setValue writes through it and end
 * closes it, and the listener is told after each opening and closing.
 */
#include "Inspector/SliderRowEdit.h"

SliderRowEdit::SliderRowEdit(CanvasDocument& document, SliderRowSpec spec, Read read, Write write,
                             EditingChanged editingChanged)
    : m_document(document), m_spec(std::move(spec)), m_read(std::move(read)), m_write(std::move(write)),
      m_editingChanged(std::move(editingChanged)), m_step(document, m_spec.undoName()) {}

void SliderRowEdit::begin() {
    if (m_step.isOpen()) {
        return;
    }
    m_step.begin();
    if (m_editingChanged) {
        m_editingChanged(true);
    }
}

void SliderRowEdit::setValue(double value) {
    // Remembered before begin opens the step, so that a value arriving inside a drag leaves the
    // drag open.
    const bool alone = !m_step.isOpen();
    if (alone) {
        begin();
    }
    const double held = m_spec.clamped(value);
    // With bounds 0 to 80, a value of 95 is held to 80; if the row already reads 80, nothing is
    // written.
    if (held != m_read()) {
        m_step.change([&] { m_write(held); });
    }
    if (alone) {
        end();
    }
}

void SliderRowEdit::end() {
    if (!m_step.isOpen()) {
        return;
    }
    m_step.end();
    if (m_editingChanged) {
        m_editingChanged(false);
    }
}

void SliderRowEdit::adjust(int direction) {
    begin();
    setValue(m_spec.adjusted(m_read(), direction));
    end();
}
