#pragma once

#include <QByteArray>
#include <QFile>
#include <cstdio>
#include <cstring>
#include <malloc.h>
#include <sys/resource.h>

// A number of this process's status from the kernel: `field` is e.g. "VmRSS:" or "VmHWM:" (in kB)
// or "Threads:"; 0 when it cannot be read.
inline double processStatus(const char* field) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) {
        return 0;
    }
    const qsizetype length = qsizetype(std::strlen(field));
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(field)) {
            return line.mid(length).trimmed().split(' ').first().toDouble();
        }
    }
    return 0;
}

// Resident memory of this process in MiB, as a person's system monitor shows it: what the allocator
// keeps free but has not handed back counts too.
inline double residentMiB() {
    return processStatus("VmRSS:") / 1024;
}

// CPU time the calling thread has used, in milliseconds: what a busy machine does not stretch.
inline double threadCpuMilliseconds() {
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    const auto ms = [](const timeval& t) { return double(t.tv_sec) * 1e3 + double(t.tv_usec) / 1e3; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

// Writes the process's memory map with the size of each mapping to `path`, to see where the
// resident memory lies, and the allocator's account of its heaps (what each holds in use and free)
// beside it, to `path` with ".malloc.xml" added.
inline void writeMemoryMap(const QString& path) {
    QFile map(QStringLiteral("/proc/self/smaps"));
    QFile copy(path);
    if (map.open(QIODevice::ReadOnly) && copy.open(QIODevice::WriteOnly)) {
        copy.write(map.readAll());
    }
    if (FILE* heaps = std::fopen(QFile::encodeName(path + QStringLiteral(".malloc.xml")).constData(), "w")) {
        malloc_info(0, heaps);
        std::fclose(heaps);
    }
}
