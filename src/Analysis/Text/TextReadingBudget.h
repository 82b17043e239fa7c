#pragma once

#include <QRect>
#include <atomic>
#include <chrono>
#include <vector>

// Keeps the reading of a picture's found lines within a share of processor time. A picture of
// thousands of small marks (a chart, a map, a page of icons) has thousands of "lines", each a call
// of the engine; read in full it would keep every core busy for minutes. Once the lines read so far
// have used `paceAfter`, the pace is known: the reading is given up when, at that pace, the whole
// would take more than `limit`, and in any case once it has. A full 1920x1080 screenshot of dense
// interface text takes 3-5 s and a 4000x3000 one about four times that, within the limit;
// thousands of marks are given up after about `paceAfter`. Lines are weighed by what the engine
// does with them: a call of its own plus a run along the line as long as the line is wide for its
// height. Safe to use from the threads that read the lines.
class TextReadingBudget {
public:
    static constexpr std::chrono::milliseconds defaultLimit{30000};
    static constexpr std::chrono::milliseconds defaultPaceAfter{2000};

    explicit TextReadingBudget(const std::vector<QRect>& lines, std::chrono::nanoseconds limit = defaultLimit,
                               std::chrono::nanoseconds paceAfter = defaultPaceAfter);

    // Line `index` was read in `spent` processor time. False, from then on, once the reading is
    // over its budget or on its way past it.
    bool account(size_t index, std::chrono::nanoseconds spent);
    bool isExceeded() const { return m_exceeded; }

    // What the user is told when a reading was given up.
    static const char* exceededMessage();

private:
    std::vector<double> m_weights;
    double m_totalWeight = 0;
    std::chrono::nanoseconds m_limit;
    std::chrono::nanoseconds m_paceAfter;
    std::atomic<std::int64_t> m_spentNs = 0;
    std::atomic<double> m_doneWeight = 0;
    std::atomic<bool> m_exceeded = false;
};

// The processor time the calling thread has used so far.
std::chrono::nanoseconds threadProcessorTime();
