#pragma once

#include <QCoreApplication>
#include <QMetaObject>
#include <QObject>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

// Pings sent to the GUI thread from a thread of their own every few milliseconds, as a window
// manager pings a window, each answered when the GUI thread's event loop comes round to it: the
// longest wait for an answer is the longest time the window went unanswered. The GUI thread spends
// nothing on waiting, so its CPU time stays the program's own.
class GuiPings {
public:
    static constexpr std::chrono::milliseconds interval{2};

    GuiPings() : m_sender([this] { send(); }) {}
    ~GuiPings() {
        m_stopping = true;
        m_sender.join();
        // Pings still queued point at this object: they go with it.
        QCoreApplication::removePostedEvents(&m_receiver);
    }
    GuiPings(const GuiPings&) = delete;
    GuiPings& operator=(const GuiPings&) = delete;

    // The longest wait so far, in milliseconds; `reset` starts over.
    double longestMilliseconds() const { return m_longest; }
    void reset() { m_longest = 0; }

private:
    using Clock = std::chrono::steady_clock;

    void send() {
        while (!m_stopping) {
            const Clock::time_point sent = Clock::now();
            QMetaObject::invokeMethod(
                &m_receiver,
                [this, sent] {
                    const double waited =
                        std::chrono::duration<double, std::milli>(Clock::now() - sent).count();
                    m_longest = std::max(m_longest, waited);
                },
                Qt::QueuedConnection);
            std::this_thread::sleep_for(interval);
        }
    }

    QObject m_receiver;
    double m_longest = 0;
    std::atomic<bool> m_stopping = false;
    std::thread m_sender;
};
