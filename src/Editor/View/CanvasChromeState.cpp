/*
 * Keeps shared interface state and announces changes by signal; setShowBackground() emits even
 * when the value stays the same.
 */
#include "Editor/View/CanvasChromeState.h"

CanvasChromeState& CanvasChromeState::shared() {
    // Created on first use and never deleted, so it stays usable during static destruction.
    static CanvasChromeState* instance = new CanvasChromeState;
    return *instance;
}

void CanvasChromeState::setShowBackground(bool value) {
    m_showBackground = value;
    Q_EMIT showBackgroundChanged();
}

void CanvasChromeState::requestCanvasSize() {
    setShowBackground(false);
    ++m_canvasSizeRequest;
    Q_EMIT canvasSizeRequestChanged();
}
