#include "Platform/FreedMemoryReturn.h"

#include <condition_variable>
#include <malloc.h>
#include <mutex>
#include <thread>

namespace {

constexpr int lowTrimThreshold = 128 * 1024;
constexpr int highestTrimThreshold = 64 * 1024 * 1024;
// What a heap keeps free at its top while no FreedMemoryReturn lives.
int restingTrimThreshold = highestTrimThreshold;

std::mutex& holdersLock() {
    static std::mutex lock;
    return lock;
}

int holders = 0;

// Trims every heap on a thread of its own. malloc_trim waits for each heap's lock in turn, and a
// thread of the lowest priority (the text engine made ready ahead) may hold one for as long as a busy
// machine gives it no time: the caller, often the GUI thread, must not wait with it. Requests made
// while a trim runs come together in the next. The thread lives as long as the process, never
// joined, so its state is never destroyed either.
class HeapTrimmer {
public:
    void request() {
        const std::lock_guard guard(m_lock);
        m_requested = true;
        if (!m_started) {
            m_started = true;
            std::thread([this] { run(); }).detach();
        }
        m_changed.notify_one();
    }

private:
    void run() {
        std::unique_lock guard(m_lock);
        while (true) {
            m_changed.wait(guard, [this] { return m_requested; });
            m_requested = false;
            guard.unlock();
            malloc_trim(0);
            guard.lock();
        }
    }

    std::mutex m_lock;
    std::condition_variable m_changed;
    bool m_requested = false;
    bool m_started = false;
};

HeapTrimmer& heapTrimmer() {
    static auto* trimmer = new HeapTrimmer;
    return *trimmer;
}

} // namespace

void returnFreedMemorySoon() {
    heapTrimmer().request();
}

FreedMemoryReturn::FreedMemoryReturn() {
    const std::lock_guard lock(holdersLock());
    if (holders++ == 0) {
        mallopt(M_TRIM_THRESHOLD, lowTrimThreshold);
    }
}

FreedMemoryReturn::~FreedMemoryReturn() {
    const std::lock_guard lock(holdersLock());
    if (--holders == 0) {
        mallopt(M_TRIM_THRESHOLD, restingTrimThreshold);
        // Every thread's heap, not only this one's.
        returnFreedMemorySoon();
    }
}

void mapBlocksApartFrom(int bytes) {
    const std::lock_guard lock(holdersLock());
    mallopt(M_MMAP_THRESHOLD, bytes);
    restingTrimThreshold = 2 * bytes;
    if (holders == 0) {
        mallopt(M_TRIM_THRESHOLD, restingTrimThreshold);
    }
}
