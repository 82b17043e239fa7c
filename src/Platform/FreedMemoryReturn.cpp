#include "Platform/FreedMemoryReturn.h"

#include "Platform/WorkerThreads.h"

#include <QThreadPool>
#include <malloc.h>
#include <mutex>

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

} // namespace

FreedMemoryReturn::FreedMemoryReturn() {
    const std::lock_guard lock(holdersLock());
    if (holders++ == 0) {
        mallopt(M_TRIM_THRESHOLD, lowTrimThreshold);
    }
}

FreedMemoryReturn::~FreedMemoryReturn() {
    const std::lock_guard lock(holdersLock());
    if (--holders == 0) {
        // Every thread's heap, not only this one's.
        malloc_trim(0);
        mallopt(M_TRIM_THRESHOLD, restingTrimThreshold);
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

void endOnWorkerThread(std::shared_ptr<FreedMemoryReturn> returned) {
    workerThreads().start([returned = std::move(returned)]() mutable { returned.reset(); });
}
