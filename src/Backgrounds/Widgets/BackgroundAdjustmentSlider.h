#pragma once

#include "Backgrounds/Widgets/BackgroundAdjustmentDrag.h"
#include "Platform/Widgets/AssistiveSlider.h"

#include <QWidget>

class CanvasDocument;
class QLabel;

// One adjustment row: the control's title, a slider over its range and a readout. A mouse drag is
// one begin/end with changes between; a key or wheel step is a whole edit of its own, and quick
// repeats fold into one undo step. While the user drags, values coming back from the document
// never move the knob. Assistive tools read the value shown, in words, over the control's range,
// and each change they make is a step of its own.
class BackgroundAdjustmentSlider : public QWidget {
    Q_OBJECT

public:
    static constexpr int steps = 1000;

    BackgroundAdjustmentSlider(CanvasDocument& document, const BackgroundControl& control,
                               const ViewTimerFactory& timers = qtViewTimers(), QWidget* parent = nullptr);
    ~BackgroundAdjustmentSlider() override;

    AssistiveSlider* slider() const { return m_slider; }
    QString readout() const;
    // The control's value as a slider position and back.
    int position(double value) const;
    double value(int position) const;

    // The number a readout shows: two fraction digits for ranges ending at 3 or below, else whole
    // numbers, in the user's locale, with the unit.
    static QString readoutText(const BackgroundControl& control, double value);
    // The same number as a screen reader hears it, its unit in words ("45 degrees", "0.50").
    static QString spokenText(const BackgroundControl& control, double value);

private:
    // Shows `value` in the readout and tells assistive tools its words.
    void showValue(double value);
    // A value set by assistive tools: a step of its own.
    void setAssistively(double value);
    void syncFromDocument();
    void moved(int position);

    CanvasDocument& m_document;
    BackgroundAdjustmentDrag m_drag;
    AssistiveSlider* m_slider;
    QLabel* m_readout;
    // The value the readout shows.
    double m_shown = 0;
    bool m_syncing = false;
};
