/*
 * Holds back change flags while any batch is open and sends their signals when the outermost one
 * closes. Nested batches share one depth counter; a change announced with none open goes out at
 * once.
 */
#include "Document/Document/CanvasDocument.h"

CanvasDocument::ChangeBatch::ChangeBatch(CanvasDocument& document) : m_document(document) {
    ++m_document.m_batchDepth;
}

CanvasDocument::ChangeBatch::~ChangeBatch() {
    if (--m_document.m_batchDepth == 0) {
        m_document.sendHeldChanges();
    }
}

void CanvasDocument::announce(ModelChange change) {
    m_heldChanges |= change;
    if (m_batchDepth == 0) {
        sendHeldChanges();
    }
}

void CanvasDocument::sendHeldChanges() {
    // A listener may write again; its write is sent at once, as no batch is open any more.
    const auto take = [this](ModelChange change) {
        const bool held = m_heldChanges & change;
        // Cleared before the signal goes out, so a listener that writes again neither gets this
        // change repeated nor has its own wiped.
        m_heldChanges &= ~unsigned(change);
        return held;
    };
    if (take(elementsChange)) {
        Q_EMIT elementsChanged();
    }
    if (take(selectionChange)) {
        Q_EMIT selectedIDsChanged();
    }
    if (take(settingsChange)) {
        Q_EMIT settingsChanged();
    }
    if (take(arrangementChange)) {
        Q_EMIT arrangementChanged();
    }
}
