#include "Analysis/Text/TextReadingBudget.h"

#include <algorithm>
#include <time.h>

namespace {

// What one call of the engine costs beside its run along the line, in heights of line: a short
// mark costs about as much as a word.
constexpr double callWeight = 4;

} // namespace

TextReadingBudget::TextReadingBudget(const std::vector<QRect>& lines, std::chrono::nanoseconds limit,
                                     std::chrono::nanoseconds paceAfter,
                                     std::chrono::nanoseconds unprovenLimit)
    : m_limit(limit), m_paceAfter(paceAfter), m_unprovenLimit(unprovenLimit) {
    m_weights.reserve(lines.size());
    for (const QRect& line : lines) {
        const double weight = callWeight + double(line.width()) / std::max(1, line.height());
        m_weights.push_back(weight);
        m_totalWeight += weight;
    }
}

void TextReadingBudget::spendBeforeLines(std::chrono::nanoseconds spent) {
    m_beforeLinesNs += spent.count();
    m_spentNs += spent.count();
}

void TextReadingBudget::spend(std::chrono::nanoseconds spent) {
    m_spentNs += spent.count();
}

bool TextReadingBudget::readsAsMarks() const {
    return m_judgedLines >= linesToJudge && !showsText();
}

bool TextReadingBudget::showsText() const {
    const double textWeight = m_textWeight;
    return textWeight > 0 && textWeight >= leastTextShare * m_judgedWeight;
}

bool TextReadingBudget::wouldPass(std::chrono::nanoseconds running) {
    const std::int64_t spentNs = m_spentNs + running.count();
    if (spentNs > (readsAsMarks() ? m_unprovenLimit : m_limit).count()) {
        m_exceeded = true;
    }
    return m_exceeded;
}

bool TextReadingBudget::account(size_t index, std::chrono::nanoseconds spent, std::optional<bool> heldText) {
    const double weight = m_weights.at(index);
    if (heldText) {
        // The text first, so that a reader of `showsText` never sees the line without it.
        if (*heldText) {
            m_textWeight += weight;
        }
        m_judgedWeight += weight;
        ++m_judgedLines;
    }
    const double spentNs = double(m_spentNs += spent.count());
    const double done = m_doneWeight += weight;
    // The lines' pace says what the rest will take; the finding before them is paid once.
    const double beforeLinesNs = double(m_beforeLinesNs);
    const double projectedNs = beforeLinesNs + (spentNs - beforeLinesNs) * m_totalWeight / done;
    if (readsAsMarks()) {
        const double limitNs = double(m_unprovenLimit.count());
        if (spentNs > limitNs || projectedNs > limitNs) {
            m_exceeded = true;
        }
    } else {
        const double limitNs = double(m_limit.count());
        // Before then a few lines' times say too little.
        const bool paceKnown = spentNs >= double(m_paceAfter.count());
        if (spentNs > limitNs || (paceKnown && projectedNs > limitNs)) {
            m_exceeded = true;
        }
    }
    return !m_exceeded;
}

const char* TextReadingBudget::exceededMessage() {
    return "This picture holds too many small marks to read its text in reasonable time. Crop it to "
           "the text you need and try again.";
}

std::chrono::nanoseconds processorTimeOf(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

std::chrono::nanoseconds threadProcessorTime() {
    return processorTimeOf(CLOCK_THREAD_CPUTIME_ID);
}

std::chrono::nanoseconds processProcessorTime() {
    return processorTimeOf(CLOCK_PROCESS_CPUTIME_ID);
}
