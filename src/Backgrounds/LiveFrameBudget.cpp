#include "Backgrounds/LiveFrameBudget.h"

#include <algorithm>
#include <cmath>

namespace {

// Half the old estimate and half the new: one slow frame (a first frame compiling its shaders, a
// busy moment of the machine) does not hold the frames after it for long.
double blended(double estimate, double measured) {
    return estimate > 0 ? (estimate + measured) / 2 : measured;
}

} // namespace

double LiveFrameBudget::renderBudget() const {
    // Showing is taken to cost at least what the budget always left it.
    const double shown = std::max(m_showMilliseconds, frameMilliseconds - budgetMilliseconds);
    return std::clamp(frameMilliseconds - shown, smallestBudgetMilliseconds, budgetMilliseconds);
}

double LiveFrameBudget::scale(QSize full) const {
    const double pixels = double(full.width()) * full.height();
    if (m_millisecondsPerPixel <= 0 || pixels <= 0)
        return 1;
    // A frame's cost goes with its area, the scale with its sides.
    const double fitting =
        std::sqrt(renderBudget() / (m_millisecondsPerPixel * std::max(1, m_passes) * pixels));
    return std::clamp(fitting, smallestScale, 1.0);
}

QSize LiveFrameBudget::frameSize(QSize full, bool quick) {
    if (!quick) {
        m_quickSize.reset();
        return full;
    }
    const double s = scale(full);
    if (!m_quickSize || m_quickFullSize != full ||
        std::abs(s - m_quickScale) > rescaleTolerance * m_quickScale) {
        m_quickSize = QSize(std::max(1, int(std::lround(full.width() * s))),
                            std::max(1, int(std::lround(full.height() * s))));
        m_quickFullSize = full;
        m_quickScale = s;
    }
    return *m_quickSize;
}

void LiveFrameBudget::frameRendered(QSize rendered, double milliseconds, double showMilliseconds, int passes,
                                    bool oneOff) {
    const double pixels = double(rendered.width()) * rendered.height();
    if (pixels <= 0 || !std::isfinite(milliseconds) || milliseconds < 0)
        return;
    passes = std::max(1, passes);
    m_millisecondsPerPixel = blended(m_millisecondsPerPixel, milliseconds / (pixels * passes));
    if (!oneOff || m_passes == 0)
        m_passes = passes;
    if (std::isfinite(showMilliseconds) && showMilliseconds >= 0)
        m_showMilliseconds = blended(m_showMilliseconds, showMilliseconds);
}
