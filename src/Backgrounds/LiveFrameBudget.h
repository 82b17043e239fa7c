#pragma once

#include <QSize>
#include <optional>

// How large a live background frame renders while its look is changing quickly (a slider drag),
// so that frames keep up on a slow GPU. A frame's time is its rendering, which goes with its area
// times the passes it runs, and its showing (drawing into the window or reading back), which does
// not; from what earlier frames cost, quick frames render at the largest fraction of each side
// whose frame fits one refresh of a 60 Hz screen, never below a quarter. A drag usually runs the
// same passes every frame (those after the unchanged leading effects); a frame that also renders
// the surface again is a one-off and does not set the passes expected. A run of quick frames keeps its size
// (a new size renders the mesh again) unless the frames cost clearly more or less than that size was chosen
// for, as when it was chosen before any frame was measured; the frame is stretched to the surface, and a
// still look renders at full size again. Used by one render queue at a time.
class LiveFrameBudget {
public:
    // A frame's whole time, with a little room for handing it on.
    static constexpr double frameMilliseconds = 16;
    // Rendering gets what showing leaves of a frame's time, within these bounds.
    static constexpr double budgetMilliseconds = 12;
    static constexpr double smallestBudgetMilliseconds = 4;
    static constexpr double smallestScale = 0.25;
    // Within a run, the size is chosen again when the fitting scale differs by more than this
    // fraction from the run's.
    static constexpr double rescaleTolerance = 0.25;

    // The milliseconds a quick frame's rendering may take.
    double renderBudget() const;
    // The fraction of each side of `full` a quick frame renders at: 1 until a frame was measured.
    double scale(QSize full) const;
    // The size to render a frame of `full` pixels at.
    QSize frameSize(QSize full, bool quick);
    // A frame of `rendered` pixels ran `passes` full-frame passes in `milliseconds` and took
    // `showMilliseconds` to show; `oneOff` when it rendered what the next frames keep (the surface).
    void frameRendered(QSize rendered, double milliseconds, double showMilliseconds = 0, int passes = 1,
                       bool oneOff = false);

private:
    // Per pixel of one pass.
    double m_millisecondsPerPixel = 0;
    double m_showMilliseconds = 0;
    int m_passes = 0;
    // The size the current run of quick frames renders at, the full size it stands for and its
    // scale.
    std::optional<QSize> m_quickSize;
    QSize m_quickFullSize;
    double m_quickScale = 1;
};
