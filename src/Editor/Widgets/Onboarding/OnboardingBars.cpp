#include "Editor/Widgets/Onboarding/OnboardingBars.h"

#include "Document/Document/CanvasDocument.h"
#include "Editor/Pointer/CanvasGesture.h"
#include "Editor/Widgets/Onboarding/TipBar.h"
#include "Editor/Widgets/Onboarding/ToolHintBar.h"
#include "Platform/Widgets/ChromeFade.h"
#include "Settings/OnboardingState.h"

OnboardingBars::OnboardingBars(CanvasDocument& document, OnboardingState& state, TipBar& tipBar,
                               ToolHintBar& hintBar, QObject* parent)
    : QObject(parent), m_document(document), m_state(state), m_tipBar(tipBar), m_hintBar(hintBar) {
    for (const auto signal : {&CanvasDocument::toolChanged, &CanvasDocument::selectedIDsChanged,
                              &CanvasDocument::editingTextIDChanged}) {
        connect(&document, signal, this, &OnboardingBars::follow);
    }
    connect(&state, &OnboardingState::toolHintsChanged, this, &OnboardingBars::follow);
    follow();
}

void OnboardingBars::follow() {
    const EditorTool tool = m_document.tool();
    const bool editingText = m_document.editingTextID().has_value();
    m_tipBar.setTool(tool);
    m_tipBar.setPresent(OnboardingState::showsTipBar(tool, !m_document.selectedIDs().isEmpty(), editingText));
    m_hintBar.setTool(tool, placementClickDeselects(m_document));
    if (m_state.showsHintBar(tool, editingText)) {
        m_hintBar.adjustSize();
        ChromeFade::show(m_hintBar);
    } else if (m_hintBar.isVisible()) {
        ChromeFade::hide(m_hintBar);
    } else {
        m_hintBar.hide();
    }
}
