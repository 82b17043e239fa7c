/*
 * Estimates how many processors this process could keep busy, from two samples taken some time
 * apart. Each sample pairs the idle ticks of the allowed processors with the process's own
 * processor time and a steady clock reading. The difference gives the idle share, to which our own
 * use is added, since that capacity is ours already. Readings that cannot be compared give 0.
 */
#include "Platform/IdleProcessors.h"

#include <QFile>
#include <algorithm>
#include <cmath>
#include <ctime>
#include <sched.h>
#include <thread>
#include <unistd.h>

namespace {

std::vector<int> allowedProcessors() {
    cpu_set_t set;
    CPU_ZERO(&set);
    std::vector<int> allowed;
    if (sched_getaffinity(0, sizeof(set), &set) != 0) {
        return allowed;
    }
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
        if (CPU_ISSET(cpu, &set)) {
            allowed.push_back(cpu);
        }
    }
    return allowed;
}

std::chrono::nanoseconds ownProcessorTime() {
    timespec now{};
    // Counts the time of all threads of the process, not just the calling one.
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

} // namespace

std::vector<std::int64_t> idleTicksOf(const QByteArray& procStat, const std::vector<int>& allowed) {
    // A processor without a usable line keeps -1, which makes processorsLeftToUs return 0 rather
    // than guess.
    std::vector<std::int64_t> idle(allowed.size(), -1);
    for (const QByteArray& line : procStat.split('\n')) {
        // "cpuN user nice system idle iowait ...": the line of all processors has no number.
        if (!line.startsWith("cpu") || line.size() < 4 || line.at(3) < '0' || line.at(3) > '9') {
            continue;
        }
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() < 6) {
            continue;
        }
        const auto found = std::find(allowed.begin(), allowed.end(), fields[0].mid(3).toInt());
        if (found != allowed.end()) {
            // Waiting for input or output leaves the processor free for others.
            idle[size_t(found - allowed.begin())] = fields[4].toLongLong() + fields[5].toLongLong();
        }
    }
    return idle;
}

ProcessorSample sampleProcessors() {
    ProcessorSample sample;
    sample.ownTime = ownProcessorTime();
    sample.at = std::chrono::steady_clock::now();
    QFile stat(QStringLiteral("/proc/stat"));
    if (stat.open(QIODevice::ReadOnly)) {
        sample.idleTicks = idleTicksOf(stat.readAll(), allowedProcessors());
    }
    return sample;
}

int processorsLeftToUs(const ProcessorSample& before, const ProcessorSample& after, long ticksPerSecond) {
    const double seconds = std::chrono::duration<double>(after.at - before.at).count();
    // The sizes differ when the allowed set changed between the samples or one of them could not
    // read the file.
    if (seconds <= 0 || ticksPerSecond <= 0 || before.idleTicks.size() != after.idleTicks.size()) {
        return 0;
    }
    double idle = 0;
    for (size_t i = 0; i < before.idleTicks.size(); ++i) {
        if (before.idleTicks[i] < 0 || after.idleTicks[i] < 0) {
            return 0;
        }
        // A processor is at most wholly idle, whatever the ticks' rounding says.
        idle += std::min(1.0,
                         double(after.idleTicks[i] - before.idleTicks[i]) / double(ticksPerSecond) / seconds);
    }
    // With 4 processors, 100 ticks per second and 1 second between samples, idle gains of 100, 50,
    // 0 and 0 make 1.5. Own use of 1.2 seconds raises that to 2.7, which rounds to 3.
    const double own = std::chrono::duration<double>(after.ownTime - before.ownTime).count() / seconds;
    // The two parts come from different clocks, so their sum can slightly exceed the number of
    // processors.
    const double left = std::min(double(before.idleTicks.size()), idle + own);
    return std::max(0, int(std::lround(left)));
}

int processorsLeftToUsOver(std::chrono::milliseconds window) {
    const ProcessorSample before = sampleProcessors();
    std::this_thread::sleep_for(window);
    return processorsLeftToUs(before, sampleProcessors(), sysconf(_SC_CLK_TCK));
}
