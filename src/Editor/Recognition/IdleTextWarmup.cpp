/*
 * Calls the warm callback once the user has been idle for a while after a new picture was shown.
 * noticeArrivals marks the arrival as pending, noteShown starts the timer, noteInput restarts it,
 * and warmNow clears the mark when it fires. A further arrival in between stops the timer until
 * the next noteShown.
 */
#include "Editor/Recognition/IdleTextWarmup.h"

#include "Document/Document/CanvasDocument.h"

IdleTextWarmup::IdleTextWarmup(CanvasDocument& document, std::function<void()> warm,
                               std::chrono::milliseconds idleDelay, QObject* parent,
                               const ViewTimerFactory& timers)
    : QObject(parent), m_document(document), m_warm(std::move(warm)),
      m_idle((timers ? timers : qtViewTimers())(false)), m_idleDelay(idleDelay) {
    m_idle->timeout = [this] { warmNow(); };
    connect(&m_document, &CanvasDocument::elementsChanged, this, &IdleTextWarmup::noticeArrivals);
    // Pictures already in the document raise no signal here, so they are counted once by hand.
    noticeArrivals();
}

void IdleTextWarmup::noticeArrivals() {
    QSet<qint64> pictures;
    for (const CanvasElement& element : m_document.elements()) {
        if (element.isKind(CanvasElementKind::Type::image)) {
            pictures.insert(element.kind.image.cacheKey());
        }
    }
    // Only a key not seen at the last change counts, so moving or deleting pictures leaves a
    // running wait alone.
    const bool arrived = !(pictures - m_pictures).isEmpty();
    m_pictures = std::move(pictures);
    if (arrived) {
        // Counted from when the window has drawn it.
        m_pending = true;
        m_shown = false;
        m_idle->stop();
    }
}

void IdleTextWarmup::noteShown() {
    if (m_pending && !m_shown) {
        // Later calls for the same arrival then leave the timer running instead of restarting it.
        m_shown = true;
        m_idle->start(int(m_idleDelay.count()));
    }
}

void IdleTextWarmup::noteInput() {
    if (m_pending && m_shown) {
        m_idle->start(int(m_idleDelay.count()));
    }
}

void IdleTextWarmup::warmNow() {
    m_pending = false;
    // A picture deleted meanwhile leaves nothing to read.
    if (!m_pictures.isEmpty() && m_warm) {
        m_warm();
    }
}
