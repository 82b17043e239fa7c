#pragma once

#include <QRect>
#include <atomic>
#include <chrono>
#include <ctime>
#include <optional>
#include <vector>

// Keeps the reading of a picture's found lines within a share of processor time. A picture of
// thousands of small marks (a chart, a map, a page of icons, dots, noise) has thousands of
// "lines", each a call of the engine; read in full it would keep every core busy for minutes.
//
// Two limits. Once `linesToJudge` lines are read and they do not show text (fewer than
// `leastTextShare` of them by weight read as confident words), the reading may take `unprovenLimit`
// in all, counting the work before the lines (`spend`): it is given up when, at its pace, the whole
// would take longer. A reading whose lines show text may take `limit`, judged the same
// way once it has used `paceAfter`. A full 1920x1080 screenshot of dense interface text takes 3-5 s
// and a 4000x3000 one about four times that, within the limit; a picture of marks is given up
// within about `unprovenLimit`. Lines are weighed by what the engine does with them: a call of its
// own plus a run along the line as long as the line is wide for its height. Safe to use from the
// threads that read the lines.
class TextReadingBudget {
public:
    static constexpr std::chrono::milliseconds defaultLimit{30000};
    static constexpr std::chrono::milliseconds defaultPaceAfter{2000};
    static constexpr std::chrono::milliseconds defaultUnprovenLimit{1200};
    static constexpr int linesToJudge = 8;
    static constexpr double leastTextShare = 0.25;

    explicit TextReadingBudget(const std::vector<QRect>& lines, std::chrono::nanoseconds limit = defaultLimit,
                               std::chrono::nanoseconds paceAfter = defaultPaceAfter,
                               std::chrono::nanoseconds unprovenLimit = defaultUnprovenLimit);

    // Processor time the reading spent before its lines (finding them): counted once, never taken
    // for the pace of the lines.
    void spendBeforeLines(std::chrono::nanoseconds spent);
    // Processor time the reading spent on no line in particular (reading a strip's lines again).
    void spend(std::chrono::nanoseconds spent);
    // Line `index` was read in `spent` processor time; `heldText` tells whether it read as text,
    // when the line can tell (none for a look that finds nothing on most pictures). False, from
    // then on, once the reading is over its budget or on its way past it.
    bool account(size_t index, std::chrono::nanoseconds spent, std::optional<bool> heldText = std::nullopt);
    bool isExceeded() const { return m_exceeded; }
    // Whether a line that has run for `running` so far takes the reading past its budget, which is
    // then exceeded: asked while the engine reads it, so that one long line of marks is not read to
    // its end (and the part read of it is never taken for the whole).
    bool wouldPass(std::chrono::nanoseconds running);
    // Whether the lines read so far show text, so that the reading has the larger limit.
    bool showsText() const;

    // What the user is told when a reading was given up.
    static const char* exceededMessage();

private:
    // Enough lines that can tell what they hold were read, and too few of them as text.
    bool readsAsMarks() const;

    std::vector<double> m_weights;
    double m_totalWeight = 0;
    std::chrono::nanoseconds m_limit;
    std::chrono::nanoseconds m_paceAfter;
    std::chrono::nanoseconds m_unprovenLimit;
    std::atomic<std::int64_t> m_spentNs = 0;
    std::int64_t m_beforeLinesNs = 0;
    std::atomic<double> m_doneWeight = 0;
    std::atomic<int> m_judgedLines = 0;
    std::atomic<double> m_judgedWeight = 0;
    std::atomic<double> m_textWeight = 0;
    std::atomic<bool> m_exceeded = false;
};

// The processor time the clock `clock` (a thread's, the process's) has counted so far.
std::chrono::nanoseconds processorTimeOf(clockid_t clock);
// The processor time the calling thread has used so far.
std::chrono::nanoseconds threadProcessorTime();
// The processor time every thread of the process has used so far.
std::chrono::nanoseconds processProcessorTime();
