#pragma once

#include <QSize>
#include <optional>

// How large a live background frame renders while its look is changing quickly (a slider drag),
// so that frames keep up on a slow GPU: from what earlier frames cost per pixel, the largest
// fraction of each side whose frame fits the budget, never below a quarter. A run of quick frames
// keeps the size its first one chose (a new size renders the mesh again); the frame is stretched
// to the surface, and a still look renders at full size again. Used by one render queue at a time.
class LiveFrameBudget {
public:
    static constexpr double budgetMilliseconds = 12;
    static constexpr double smallestScale = 0.25;

    // The fraction of each side of `full` a quick frame renders at: 1 until a frame was measured.
    double scale(QSize full) const;
    // The size to render a frame of `full` pixels at.
    QSize frameSize(QSize full, bool quick);
    // A frame of `rendered` pixels took `milliseconds`.
    void frameRendered(QSize rendered, double milliseconds);

private:
    double m_millisecondsPerPixel = 0;
    // The size the current run of quick frames renders at, and the full size it stands for.
    std::optional<QSize> m_quickSize;
    QSize m_quickFullSize;
};
