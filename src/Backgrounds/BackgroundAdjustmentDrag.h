#pragma once

#include "Backgrounds/BackgroundAdjustmentUpdates.h"
#include "Backgrounds/BackgroundControl.h"

class CanvasDocument;

// What one adjustment slider does to the document. A drag is begin, changes, end: one undo step
// "Adjust Background" at its start; while live surfaces show the background the values go to the
// document's live preview and the document is written once at the end, otherwise the writes are
// coalesced to one per 1/30 s. Main thread only.
class BackgroundAdjustmentDrag {
public:
    BackgroundAdjustmentDrag(CanvasDocument& document, BackgroundControl control,
                             const ViewTimerFactory& timers = qtViewTimers());
    ~BackgroundAdjustmentDrag();
    BackgroundAdjustmentDrag(const BackgroundAdjustmentDrag&) = delete;
    BackgroundAdjustmentDrag& operator=(const BackgroundAdjustmentDrag&) = delete;

    const BackgroundControl& control() const { return m_control; }
    // The number the slider shows: the stored one, else the control's own.
    double currentValue() const;

    void begin();
    void change(double value);
    void end();
    // The slider goes away: a pending write is dropped and a live preview abandoned.
    void leave();

private:
    void write(const QString& presetID, double value);

    CanvasDocument& m_document;
    BackgroundControl m_control;
    BackgroundAdjustmentUpdates m_updates;
};
