#include "Editor/Files/SlicedWork.h"

#include <algorithm>

SlicedWork::SlicedWork(QObject* parent, int maxSteps, std::chrono::milliseconds budget)
    : QObject(parent), m_maxSteps(std::max(1, maxSteps)), m_budget(budget) {
    m_next.setSingleShot(true);
    m_next.setInterval(0);
    connect(&m_next, &QTimer::timeout, this, &SlicedWork::runSlice);
}

void SlicedWork::queue(std::function<void()> step, qint64 weight) {
    m_steps.push_back({std::move(step), weight});
    if (!m_underWay) {
        m_underWay = std::make_unique<MemoryPressureWatch::WorkUnderWay>();
    }
    // Restarting the timer for each of a thousand steps queued at once would cost the GUI thread a
    // timer registration each.
    if (!m_next.isActive()) {
        m_next.start();
    }
}

void SlicedWork::runSlice() {
    if (m_around) {
        m_around([this] { runSteps(); });
    } else {
        runSteps();
    }
    if (m_steps.empty()) {
        m_underWay.reset();
        Q_EMIT drained();
    } else {
        m_next.start();
    }
}

void SlicedWork::runSteps() {
    QElapsedTimer clock;
    clock.start();
    qint64 weight = 0;
    for (int done = 0; done < m_maxSteps && !m_steps.empty(); ++done) {
        if (done > 0 && (clock.elapsed() >= m_budget.count() ||
                         (m_weightBudget && weight + m_steps.front().weight > *m_weightBudget))) {
            break;
        }
        // Taken off first: a step may queue more, or end in an event loop of its own (an alert).
        const Step step = std::move(m_steps.front());
        m_steps.pop_front();
        weight += step.weight;
        step.run();
    }
}
