#pragma once

#include "Inspector/ContinuousEdit.h"
#include "Inspector/StyleBarControls.h"
#include "Inspector/Widgets/StyleRefresh.h"
#include "Platform/Widgets/AssistiveSlider.h"

#include <QWidget>

class CanvasDocument;
class QLabel;

// A slider over a `StyleSliderSpec`: one drag is one undo step, recorded before the first change
// of the canvas and named "Change " and the title; a click on the track or a key press is a step
// of its own. Two looks: `mini`, the compact row that sits in the bar (symbol, slider, value), and
// `titled`, the popover slider under its title and value. Assistive tools read the value in words
// and step a twentieth of the range, each step an undo step of its own.
class StyleSlider : public QWidget, public StyleRefreshable {
    Q_OBJECT

public:
    enum class Look { mini, titled };
    using Spec = std::function<StyleSliderSpec()>;

    StyleSlider(CanvasDocument& document, Spec spec, Look look, QWidget* parent = nullptr);

    AssistiveSlider& slider() const { return *m_slider; }
    QString valueText() const;
    void refresh() override;

private:
    int position(double value) const;
    double valueAt(int position) const;
    void userMoved(int position);

    Spec m_specSource;
    StyleSliderSpec m_spec;
    Look m_look;
    ContinuousEdit m_edit;
    AssistiveSlider* m_slider = nullptr;
    QLabel* m_title = nullptr;
    QLabel* m_value = nullptr;
    QWidget* m_symbolView = nullptr;
    bool m_refreshing = false;
};
