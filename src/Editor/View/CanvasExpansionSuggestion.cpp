/*
 * Combines the document's suggestion flag with whether its content overflows into one shown state.
 * Document signals drive followFlag() and followContent(), which both end in refresh(), where
 * shownChanged is emitted only if the result flips. The timer, expand() and dismiss() act on the
 * document alone; their effect returns through its signals.
 */
#include "Editor/View/CanvasExpansionSuggestion.h"

#include "Document/Document/CanvasDocument.h"

CanvasExpansionSuggestion::CanvasExpansionSuggestion(CanvasDocument& document,
                                                     std::chrono::milliseconds timeout, QObject* parent)
    : QObject(parent), m_document(document) {
    m_timeout.setSingleShot(true);
    m_timeout.setInterval(timeout);
    connect(&m_timeout, &QTimer::timeout, this,
            [this] { m_document.setShowsCanvasExpansionSuggestion(false); });
    connect(&document, &CanvasDocument::editingFeedbackChanged, this, &CanvasExpansionSuggestion::followFlag);
    connect(&document, &CanvasDocument::elementsChanged, this, &CanvasExpansionSuggestion::followContent);
    connect(&document, &CanvasDocument::settingsChanged, this, &CanvasExpansionSuggestion::followContent);
    // Reads the starting state, since signals report only later changes. m_overflows comes first
    // because followFlag() can run refresh(), which uses both.
    m_overflows = document.contentOverflowsCanvas();
    followFlag();
}

void CanvasExpansionSuggestion::expand() {
    m_document.expandCanvas();
}

void CanvasExpansionSuggestion::dismiss() {
    m_document.setShowsCanvasExpansionSuggestion(false);
}

void CanvasExpansionSuggestion::followFlag() {
    const bool flag = m_document.showsCanvasExpansionSuggestion();
    if (flag == m_flag) {
        return;
    }
    // Every change of the flag starts the wait afresh; a lowered flag needs none.
    m_flag = flag;
    if (flag) {
        m_timeout.start();
    } else {
        m_timeout.stop();
    }
    refresh();
}

void CanvasExpansionSuggestion::followContent() {
    const bool overflows = m_document.contentOverflowsCanvas();
    if (overflows == m_overflows) {
        return;
    }
    // Stored before the flag is lowered, so a followFlag() triggered from that call already sees
    // the new value.
    m_overflows = overflows;
    if (!overflows && m_flag) {
        m_document.setShowsCanvasExpansionSuggestion(false);
    }
    refresh();
}

void CanvasExpansionSuggestion::refresh() {
    const bool shown = m_flag && m_overflows;
    if (shown != m_shown) {
        m_shown = shown;
        Q_EMIT shownChanged();
    }
}
