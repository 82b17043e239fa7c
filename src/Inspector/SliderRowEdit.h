#pragma once

#include "Inspector/InspectorUndoStep.h"
#include "Inspector/SliderRowModel.h"

#include <functional>

// What a slider row does with the document, fed by the slider widget: a drag (or a click, or an
// assistive step) is one "Change <title>" step, recorded only once the drag changes something;
// the writes themselves record nothing. `editingChanged` hears true when an edit begins and false
// when it ends (the Padding row zooms to fit then).
class SliderRowEdit {
public:
    using Read = std::function<double()>;
    using Write = std::function<void(double)>;
    using EditingChanged = std::function<void(bool)>;

    SliderRowEdit(CanvasDocument& document, SliderRowSpec spec, Read read, Write write,
                  EditingChanged editingChanged = {});

    const SliderRowSpec& spec() const { return m_spec; }
    double value() const { return m_read(); }
    QString valueText() const { return m_spec.valueText(value()); }
    QString spokenText() const { return m_spec.spokenText(value()); }

    void begin();
    // A value from the slider, held to the bounds; outside a drag it is an edit of its own.
    void setValue(double value);
    void end();
    bool isEditing() const { return m_step.isOpen(); }
    // One assistive increment (> 0) or decrement (< 0): an edit of its own.
    void adjust(int direction);

private:
    CanvasDocument& m_document;
    SliderRowSpec m_spec;
    Read m_read;
    Write m_write;
    EditingChanged m_editingChanged;
    InspectorUndoStep m_step;
};
