#pragma once

#include "Inspector/SliderRowEdit.h"
#include "Platform/Widgets/AssistiveSlider.h"

#include <QWidget>
#include <memory>

class QLabel;

// A titled slider of the inspector: the title and the value text ("56px") over a small slider.
// A drag, a click or a key step is one "Change <title>" undo step (see SliderRowEdit); the row
// reads its value back from the document with `refresh`.
class SliderRow : public QWidget {
    Q_OBJECT

public:
    SliderRow(CanvasDocument& document, const SliderRowSpec& spec, SliderRowEdit::Read read,
              SliderRowEdit::Write write, SliderRowEdit::EditingChanged editingChanged = {},
              QWidget* parent = nullptr);
    ~SliderRow() override;

    AssistiveSlider* slider() const { return m_slider; }
    QLabel* valueLabel() const { return m_value; }
    SliderRowEdit& edit() const { return *m_edit; }
    // Shows the document's value; a drag in progress keeps its own position.
    void refresh();

private:
    int position(double value) const;
    double valueAt(int position) const;

    std::unique_ptr<SliderRowEdit> m_edit;
    QLabel* m_value = nullptr;
    AssistiveSlider* m_slider = nullptr;
};
