#pragma once

#include "Backgrounds/BackgroundAdjustmentUpdates.h"
#include "Backgrounds/BackgroundControl.h"
#include "Document/Document/EditScope.h"

#include <optional>

class CanvasDocument;

// What one adjustment slider does to the document. A drag is begin, changes, end: one edit scope
// "Adjust Background" from its start to its end; while live surfaces show the background the
// values go to the document's live preview and the document is written once at the end, otherwise
// the writes are coalesced to one per 1/30 s. A key or wheel step is a whole edit of its own, and
// quick repeats on the same control fold into one undo step. Main thread only.
class BackgroundAdjustmentDrag {
public:
    // Key or wheel steps on one control within this many milliseconds are one undo step.
    static constexpr qint64 stepMergeMilliseconds = 700;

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
    // One key or wheel step to `value`.
    void step(double value);
    // The slider goes away: a pending write is dropped and a live preview abandoned.
    void leave();

private:
    void open(const std::optional<CanvasDocument::UndoMerge>& merge);
    void write(const QString& presetID, double value);

    CanvasDocument& m_document;
    BackgroundControl m_control;
    BackgroundAdjustmentUpdates m_updates;
    std::optional<EditScope> m_scope;
};
