#pragma once

#include <QObject>

class CanvasDocument;
class OnboardingState;
class TipBar;
class ToolHintBar;

// Keeps the tip bar and the tool hint bar under the canvas in step with the document: both follow
// the armed tool; the tip bar stands there while no note is typed and a drawing tool is armed or
// something is selected, the hint bar while hints are on, a drawing tool is armed and no note is
// typed.
class OnboardingBars : public QObject {
    Q_OBJECT

public:
    OnboardingBars(CanvasDocument& document, OnboardingState& state, TipBar& tipBar, ToolHintBar& hintBar,
                   QObject* parent = nullptr);

private:
    void follow();

    CanvasDocument& m_document;
    OnboardingState& m_state;
    TipBar& m_tipBar;
    ToolHintBar& m_hintBar;
};
