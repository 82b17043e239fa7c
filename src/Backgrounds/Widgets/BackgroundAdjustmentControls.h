#pragma once

#include "Platform/ViewTimer.h"

#include <QString>
#include <QWidget>

class CanvasDocument;
class QLabel;
class QPushButton;
class QVBoxLayout;
class BackgroundAdjustmentSlider;

// The panel that tunes the canvas's library background: "style · title" with Reset, then one
// slider per control the preset offers. The rows are rebuilt when the preset changes.
class BackgroundAdjustmentControls : public QWidget {
    Q_OBJECT

public:
    explicit BackgroundAdjustmentControls(CanvasDocument& document,
                                          const ViewTimerFactory& timers = qtViewTimers(),
                                          QWidget* parent = nullptr);

    QPushButton* resetButton() const { return m_reset; }
    QString headerText() const;
    QList<BackgroundAdjustmentSlider*> sliders() const;

private:
    void refresh();
    void reset();

    CanvasDocument& m_document;
    ViewTimerFactory m_timers;
    QLabel* m_header;
    QPushButton* m_reset;
    QVBoxLayout* m_rows;
    QString m_presetID;
};
