#include "Backgrounds/LiveFrameBudget.h"

#include <algorithm>
#include <cmath>

double LiveFrameBudget::scale(QSize full) const {
    const double pixels = double(full.width()) * full.height();
    if (m_millisecondsPerPixel <= 0 || pixels <= 0)
        return 1;
    // A frame's cost goes with its area, the scale with its sides.
    const double fitting = std::sqrt(budgetMilliseconds / (m_millisecondsPerPixel * pixels));
    return std::clamp(fitting, smallestScale, 1.0);
}

QSize LiveFrameBudget::frameSize(QSize full, bool quick) {
    if (!quick) {
        m_quickSize.reset();
        return full;
    }
    if (!m_quickSize || m_quickFullSize != full) {
        const double s = scale(full);
        m_quickSize = QSize(std::max(1, int(std::lround(full.width() * s))),
                            std::max(1, int(std::lround(full.height() * s))));
        m_quickFullSize = full;
    }
    return *m_quickSize;
}

void LiveFrameBudget::frameRendered(QSize rendered, double milliseconds) {
    const double pixels = double(rendered.width()) * rendered.height();
    if (pixels <= 0 || !std::isfinite(milliseconds) || milliseconds < 0)
        return;
    const double cost = milliseconds / pixels;
    // Half the old estimate and half the new: one slow frame (a first frame compiling its
    // shaders, a busy moment of the machine) does not shrink the frames after it for long.
    m_millisecondsPerPixel = m_millisecondsPerPixel > 0 ? (m_millisecondsPerPixel + cost) / 2 : cost;
}
