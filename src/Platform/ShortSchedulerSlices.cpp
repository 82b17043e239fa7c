#include "Platform/ShortSchedulerSlices.h"

#include <cstdint>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// The kernel's `struct sched_attr` (linux/sched/types.h clashes with glibc's sched.h).
struct SchedulingAttributes {
    std::uint32_t size = sizeof(SchedulingAttributes);
    std::uint32_t policy = 0; // SCHED_OTHER
    std::uint64_t flags = 0;
    std::int32_t nice = 0;
    std::uint32_t priority = 0;
    // For the fair scheduler (Linux 6.12 and later): the slice asked for, in nanoseconds.
    std::uint64_t runtime = 0;
    std::uint64_t deadline = 0;
    std::uint64_t period = 0;
    std::uint32_t utilizationMin = 0;
    std::uint32_t utilizationMax = 0;
};

std::optional<SchedulingAttributes> currentAttributes() {
    SchedulingAttributes attributes;
    if (syscall(SYS_sched_getattr, 0, &attributes, sizeof attributes, 0) != 0) {
        return std::nullopt;
    }
    return attributes;
}

} // namespace

bool askForShortSchedulerSlices(std::chrono::microseconds slice) {
    std::optional<SchedulingAttributes> attributes = currentAttributes();
    // Only the fair scheduler's threads; a real-time or idle policy set by the person stays.
    if (!attributes || attributes->policy != 0) {
        return false;
    }
    // The nice value read back is written again unchanged; only the slice changes.
    attributes->size = sizeof(SchedulingAttributes);
    attributes->flags = 0;
    attributes->runtime = std::uint64_t(std::chrono::nanoseconds(slice).count());
    if (syscall(SYS_sched_setattr, 0, &*attributes, 0) != 0) {
        return false;
    }
    return schedulerSlice() == slice;
}

std::optional<std::chrono::microseconds> schedulerSlice() {
    const std::optional<SchedulingAttributes> attributes = currentAttributes();
    if (!attributes || attributes->policy != 0 || attributes->runtime == 0) {
        return std::nullopt;
    }
    return std::chrono::duration_cast<std::chrono::microseconds>(
        std::chrono::nanoseconds(attributes->runtime));
}
