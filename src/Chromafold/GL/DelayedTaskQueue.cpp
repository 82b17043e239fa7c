/*
 * Runs tasks at their deadlines on a worker thread that the first schedule call starts. The mutex
 * guards the map and the stop flag; the worker releases it while a task runs, so a task may itself
 * schedule another. Destruction waits for a task already running.
 */
#include "Chromafold/GL/DelayedTaskQueue.h"

DelayedTaskQueue::~DelayedTaskQueue() {
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
        m_tasks.clear();
    }
    m_wake.notify_one();
    if (m_thread.joinable()) {
        m_thread.join();
    }
}

void DelayedTaskQueue::schedule(Clock::duration delay, std::function<void()> task) {
    {
        std::lock_guard lock(m_mutex);
        if (m_stopping) {
            return;
        }
        m_tasks.emplace(std::make_pair(Clock::now() + delay, m_sequence++), std::move(task));
        if (!m_thread.joinable()) {
            m_thread = std::thread([this] { loop(); });
        }
    }
    m_wake.notify_one();
}

void DelayedTaskQueue::loop() {
    std::unique_lock lock(m_mutex);
    while (!m_stopping) {
        if (m_tasks.empty()) {
            m_wake.wait(lock);
            continue;
        }
        const auto first = m_tasks.begin();
        if (Clock::now() < first->first.first) {
            // Every wake-up goes back to the top of the loop, so a newly added earlier task or a
            // spurious wake is handled by looking again.
            m_wake.wait_until(lock, first->first.first);
            continue;
        }
        // Taken out of the map before unlocking, as other threads may change the map while the
        // task runs.
        std::function<void()> task = std::move(first->second);
        m_tasks.erase(first);
        lock.unlock();
        task();
        lock.lock();
    }
}
