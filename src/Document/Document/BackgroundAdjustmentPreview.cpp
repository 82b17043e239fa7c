/*
 * Sends trial presets to live surfaces and, on ending, republishes the original before clearing
 * it, so `current()` then returns that original.
 */
#include "Document/Document/BackgroundAdjustmentPreview.h"

void BackgroundAdjustmentPreview::end() {
    if (original.isValid()) {
        publish(original);
    }
    adjustments.reset();
    base = QVariant();
    original = QVariant();
}

void BackgroundAdjustmentPreview::publish(const QVariant& preset) {
    m_current = preset;
    Q_EMIT changes(preset);
}
