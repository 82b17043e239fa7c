#include "Platform/FreedMemoryReturn.h"

#include <atomic>
#include <malloc.h>
#include <mutex>
#include <sched.h>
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
// while a trim runs come together in the next; the thread ends once none is left, so the program
// keeps no thread for it while nothing is freed. Its state is never destroyed, so a thread still
// trimming as the process ends finds it.
class HeapTrimmer {
public:
    void request() {
        const std::lock_guard guard(m_lock);
        m_requested = true;
        if (!m_running) {
            m_running = true;
            std::thread([this] { run(); }).detach();
        }
    }

private:
    void run() {
        // Started by a thread of the idle scheduling class it would be of that class too, and take
        // this lock as one.
        const sched_param ordinary{};
        sched_setscheduler(0, SCHED_OTHER, &ordinary);
        std::unique_lock guard(m_lock);
        while (m_requested) {
            m_requested = false;
            guard.unlock();
            malloc_trim(0);
            guard.lock();
        }
        m_running = false;
    }

    std::mutex m_lock;
    bool m_requested = false;
    bool m_running = false;
};

HeapTrimmer& heapTrimmer() {
    static auto* trimmer = new HeapTrimmer;
    return *trimmer;
}

// Whether returnFreedMemorySoon trims on the caller's thread (returnFreedMemoryAtOnce).
std::atomic<bool> freedMemoryAtOnce = false;

} // namespace

void returnFreedMemorySoon() {
    if (freedMemoryAtOnce.load(std::memory_order_relaxed)) {
        malloc_trim(0);
        return;
    }
    heapTrimmer().request();
}

void returnFreedMemoryAtOnce(bool atOnce) {
    freedMemoryAtOnce = atOnce;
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
