/*
 * Stands in for real timers in tests: factory() hands out timers that register with the clock, and
 * time moves only through advance(). The caller owns the timers while the clock keeps bare
 * pointers, which each timer removes as it is destroyed, so the clock must outlive its timers.
 */
#pragma once

#include "Platform/ViewTimer.h"

#include <algorithm>
#include <memory>
#include <vector>

// Timers driven by a hand-stepped clock: advance() fires every timer that falls due, in time order.
class FakeClock {
public:
    class Timer final : public ViewTimer {
    public:
        Timer(FakeClock& clock, bool repeating) : m_clock(clock), m_repeating(repeating) {}
        ~Timer() override { std::erase(m_clock.m_timers, this); }
        void start(int milliseconds) override {
            m_period = milliseconds;
            m_due = m_clock.m_now + milliseconds;
            m_active = true;
        }
        void stop() override { m_active = false; }
        bool isActive() const override { return m_active; }

    private:
        friend class FakeClock;
        FakeClock& m_clock;
        bool m_repeating;
        bool m_active = false;
        long m_due = 0;
        int m_period = 0;
    };

    ViewTimerFactory factory() {
        return [this](bool repeating) {
            auto timer = std::make_unique<Timer>(*this, repeating);
            m_timers.push_back(timer.get());
            return std::unique_ptr<ViewTimer>(std::move(timer));
        };
    }

    // A repeating timer of 30 started at 0 fires at 30, 60 and 90 in advance(100); the clock then
    // rests at 100 and the next firing is due at 120.
    void advance(long milliseconds) {
        const long end = m_now + milliseconds;
        while (Timer* next = nextDue(end)) {
            m_now = next->m_due;
            if (next->m_repeating) {
                // At least 1, as a period of 0 would stay due forever and the loop would not end.
                // Rescheduling comes before the callback, so a stop() or start() made there holds.
                next->m_due += std::max(next->m_period, 1);
            } else {
                next->m_active = false;
            }
            if (next->timeout) {
                next->timeout();
            }
        }
        m_now = end;
    }
    long now() const { return m_now; }

private:
    Timer* nextDue(long end) const {
        Timer* next = nullptr;
        for (Timer* timer : m_timers) {
            // On equal due times the strict comparison keeps the timer that was created first.
            if (timer->m_active && timer->m_due <= end && (!next || timer->m_due < next->m_due)) {
                next = timer;
            }
        }
        return next;
    }
    long m_now = 0;
    std::vector<Timer*> m_timers;
};
