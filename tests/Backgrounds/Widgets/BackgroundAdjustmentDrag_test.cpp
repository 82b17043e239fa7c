/*
 * Drives BackgroundAdjustmentDrag against a real document and a hand-stepped clock, checking when
 * values reach the document and how they group into undo steps. A drag runs begin, any number of
 * changes, then end. Without a live surface the changes are written to the document at a limited
 * rate; with one they go to the shared preview and the document is written on release. Key steps
 * skip begin and end, and merge by time and by control.
 */
#include "Backgrounds/AdjustmentPreviewSession.h"
#include "Backgrounds/GalleryBackground.h"
#include "Backgrounds/Widgets/BackgroundAdjustmentDrag.h"
#include "Document/Document/CanvasDocument.h"
#include "support/FakeViewTimers.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

// A document on the default preset, with its grain control, and a hand-stepped clock.
struct DragFixture : ::testing::Test {
    CanvasDocument document;
    FakeClock clock;
    BackgroundControl control = BackgroundControl::grain;

    QStringList undoNames() const {
        QStringList names;
        for (const CanvasDocument::Snapshot& step : document.undoStack()) {
            names << step.name;
        }
        return names;
    }
    // Moves the knob every 4 ms from 0 to 1 in `steps` steps, with the clock running.
    void drag(BackgroundAdjustmentDrag& row, int steps) {
        row.begin();
        for (int i = 1; i <= steps; ++i) {
            clock.advance(4);
            // The cast avoids integer division, which would give 0 for every step but the last;
            // the last step gives exactly 1.0.
            row.change(double(i) / steps);
        }
        row.end();
    }
};

} // namespace

TEST_F(DragFixture, ADragWritesAtMostOncePerTickAndIsOneUndoStep) {
    BackgroundAdjustmentDrag row(document, control, clock.factory());
    std::vector<long> writes;
    // Records the time of each write on the fake clock, so the gaps between writes can be checked
    // to the millisecond.
    QObject::connect(&document, &CanvasDocument::settingsChanged, [&] { writes.push_back(clock.now()); });
    drag(row, 250); // one second

    ASSERT_GE(writes.size(), 2u);
    EXPECT_EQ(writes.front(), 4); // the first move writes at once
    // The loop leaves out the last write: release sends it at once, so it may follow the previous
    // one sooner than a full interval.
    for (size_t i = 1; i + 1 < writes.size(); ++i) {
        EXPECT_GE(writes[i] - writes[i - 1], BackgroundAdjustmentUpdates::intervalMilliseconds) << i;
    }
    // One write per interval over the 1000 ms, plus room for the immediate first write and the one
    // on release.
    EXPECT_LE(writes.size(), 1000u / BackgroundAdjustmentUpdates::intervalMilliseconds + 2);
    EXPECT_EQ(document.settings().backgroundAdjustments.values.value(control.id),
              1.0); // the last, on release
    // However many writes the drag made, a single undo takes the document back to before it began.
    EXPECT_EQ(undoNames(), QStringList{"Adjust Background"});
    document.undo();
    EXPECT_TRUE(document.settings().backgroundAdjustments.isEmpty());
}

TEST_F(DragFixture, WithALiveSurfaceOnlyThePreviewMovesUntilRelease) {
    BackgroundAdjustmentDrag row(document, control, clock.factory());
    BackgroundAdjustmentPreview& preview = document.backgroundAdjustmentPreview();
    // Stands in for an attached live surface; the count being above zero is what sends the drag to
    // the preview.
    preview.surfaceCount = 1;
    QSignalSpy writes(&document, &CanvasDocument::settingsChanged);
    QSignalSpy published(&preview, &BackgroundAdjustmentPreview::changes);

    row.begin();
    for (int i = 1; i <= 50; ++i) {
        clock.advance(4);
        row.change(i / 50.0);
    }
    EXPECT_EQ(writes.count(), 0);
    // Preview changes are not rate limited: 50 moves 4 ms apart publish 50 times, and begin itself
    // publishes nothing.
    EXPECT_EQ(published.count(), 50);
    ASSERT_TRUE(previewedPreset(preview));
    // The document still holds the old look, so the previewed id must differ from the one its
    // settings give.
    EXPECT_NE(previewedPreset(preview)->id, canvasPreset(document.settings()).id);
    row.end();
    EXPECT_EQ(writes.count(), 1);
    EXPECT_FALSE(preview.isActive());
    EXPECT_EQ(document.settings().backgroundAdjustments.values.value(control.id), 1.0);
    EXPECT_EQ(undoNames(), QStringList{"Adjust Background"});
}

TEST_F(DragFixture, EditsThatChangeNothingOrComeTooLateWriteNothing) {
    BackgroundAdjustmentDrag row(document, control, clock.factory());
    QSignalSpy writes(&document, &CanvasDocument::settingsChanged);
    // Back to where it was: an undo step, no write.
    row.begin();
    // The undo step belongs to the drag, not to a write, so it is there even though the value
    // never moved.
    row.change(row.currentValue());
    row.end();
    EXPECT_EQ(writes.count(), 0);
    EXPECT_EQ(undoNames(), QStringList{"Adjust Background"});

    // A write still pending when the preset changes is dropped.
    row.begin();
    row.change(0.5); // runs at once
    row.change(0.7); // pending
    CanvasSettings other = document.settings();
    const auto& featured = BackgroundPreset::featured();
    // Picks whichever of the first two featured presets is not current, so that the preset really
    // changes.
    other.setPresetID(featured[0].id == other.presetID() ? featured[1].id : featured[0].id);
    document.setSettings(other);
    // Counted after the switch, because the 0.5 write and the new settings have already raised the
    // signal; only what end adds matters.
    const int before = writes.count();
    row.end();
    EXPECT_EQ(writes.count(), before);
    // Neither value survives: the switch left the written 0.5 behind, and the pending 0.7 must not
    // land on the new preset.
    EXPECT_TRUE(document.settings().backgroundAdjustments.isEmpty());
}

TEST_F(DragFixture, QuickKeyStepsOnOneControlAreOneUndoStep) {
    // Puts the document's undo timing on the fake clock as well; on real time the whole test would
    // pass within one merge window.
    document.setClock([this] { return qint64(clock.now()); });
    BackgroundAdjustmentDrag grain(document, control, clock.factory());
    BackgroundAdjustmentDrag exposure(document, BackgroundControl::exposure, clock.factory());
    grain.step(0.1);
    clock.advance(100);
    grain.step(0.2);
    clock.advance(100);
    grain.step(0.3); // a run of three steps
    // Steps 100 ms apart merge, while one millisecond past the limit starts a new undo step.
    clock.advance(BackgroundAdjustmentDrag::stepMergeMilliseconds + 1);
    grain.step(0.4); // after a pause
    clock.advance(100);
    exposure.step(0.5); // another control
    clock.advance(100);
    grain.step(0.6); // after another control's step
    clock.advance(100);
    // Changes no settings, but its entry on the undo stack keeps the next grain step from joining
    // the one before.
    document.recordUndo(QStringLiteral("Move"));
    clock.advance(100);
    grain.step(0.7); // after another command

    // The six are the run of three, 0.4, exposure, 0.6, `Move` and 0.7.
    EXPECT_EQ(undoNames().size(), 6);
    EXPECT_EQ(document.settings().backgroundAdjustments.values.value(control.id), 0.7);
    document.undo(); // 0.7
    document.undo(); // "Move"
    document.undo(); // 0.6
    document.undo(); // exposure
    EXPECT_EQ(document.settings().backgroundAdjustments.values.value(control.id), 0.4);
    EXPECT_FALSE(document.settings().backgroundAdjustments.values.contains(BackgroundControl::exposure.id));
    document.undo(); // 0.4
    // Undoing 0.4 lands on 0.3, the last value of the merged run; the next undo skips 0.2 and 0.1
    // and removes the run whole.
    EXPECT_EQ(document.settings().backgroundAdjustments.values.value(control.id), 0.3);
    document.undo(); // the run of three
    EXPECT_TRUE(document.settings().backgroundAdjustments.isEmpty());
}
