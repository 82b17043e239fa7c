#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <thread>

// A serial queue of tasks that each run no earlier than a given delay after they were scheduled,
// in deadline order, on one thread of their own. Tasks still pending when the queue is destroyed
// never run.
class DelayedTaskQueue {
public:
    using Clock = std::chrono::steady_clock;

    DelayedTaskQueue() = default;
    ~DelayedTaskQueue();
    DelayedTaskQueue(const DelayedTaskQueue&) = delete;
    DelayedTaskQueue& operator=(const DelayedTaskQueue&) = delete;

    void schedule(Clock::duration delay, std::function<void()> task);

private:
    void loop();

    std::mutex m_mutex;
    std::condition_variable m_wake;
    // Keyed by deadline, then by the order of scheduling.
    std::map<std::pair<Clock::time_point, std::uint64_t>, std::function<void()>> m_tasks;
    std::uint64_t m_sequence = 0;
    bool m_stopping = false;
    std::thread m_thread;
};
