#pragma once

#include "Rendering/Caches/MemoryPressureWatch.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <optional>

// Work that arrives in one large batch (a thousand pictures handed over at once), done a slice at a
// time on the event loop so that the window answers between slices: a slice runs at most
// `maxSteps` steps and starts no new step once it has run for `budget`, nor one whose weight would
// take the slice's past `setWeightBudget` (a slice's first step runs whatever it weighs). Steps run in
// the order they were queued, the first of them on a later turn of the event loop than the one that
// queued it.
class SlicedWork : public QObject {
    Q_OBJECT

public:
    static constexpr int defaultMaxSteps = 16;
    static constexpr std::chrono::milliseconds defaultBudget{40};

    explicit SlicedWork(QObject* parent = nullptr, int maxSteps = defaultMaxSteps,
                        std::chrono::milliseconds budget = defaultBudget);

    // Runs each slice's steps as one: `around` calls the slice it is given, once (e.g. inside a batch
    // that holds a document's changed signals until the slice ends, so that its listeners run once a
    // slice rather than once a step).
    using SliceScope = std::function<void(const std::function<void()>& slice)>;
    void setSliceScope(SliceScope around) { m_around = std::move(around); }

    // Weights count what a step leaves for later (a picture placed is drawn in the frame after its
    // slice, which the slice's time does not see); without a budget they count for nothing.
    void setWeightBudget(qint64 budget) { m_weightBudget = budget; }
    void queue(std::function<void()> step, qint64 weight = 0);
    // Steps not yet run.
    int waiting() const { return int(m_steps.size()); }

Q_SIGNALS:
    // The last waiting step has run.
    void drained();

private:
    void runSlice();
    void runSteps();

    struct Step {
        std::function<void()> run;
        qint64 weight = 0;
    };
    std::deque<Step> m_steps;
    SliceScope m_around;
    // Held from the first step queued until the last has run.
    std::unique_ptr<MemoryPressureWatch::WorkUnderWay> m_underWay;
    QTimer m_next;
    int m_maxSteps;
    std::chrono::milliseconds m_budget;
    std::optional<qint64> m_weightBudget;
};
