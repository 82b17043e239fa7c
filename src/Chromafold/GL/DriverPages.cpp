#include "Chromafold/GL/DriverPages.h"

#include <QByteArray>
#include <QFile>
#include <sys/mman.h>

namespace {

bool isDriverLibrary(const QByteArray& path) {
    return path.contains("/libLLVM") || path.contains("_dri.so") || path.contains("/libgallium");
}

} // namespace

void pageOutGLDriverCode() {
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly)) {
        return;
    }
    // "start-end perms offset dev inode path"
    for (const QByteArray& line : maps.readAll().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        // Code only: it is never written, so every page of it is the file's and can be read
        // again. Other segments may hold data written since loading (relocations, variables).
        if (fields.size() < 6 || fields[1] != "r-xp" || !isDriverLibrary(fields[5])) {
            continue;
        }
        const QList<QByteArray> range = fields[0].split('-');
        bool startRead = false;
        bool endRead = false;
        const quintptr start = range.value(0).toULongLong(&startRead, 16);
        const quintptr end = range.value(1).toULongLong(&endRead, 16);
        if (startRead && endRead && end > start) {
            // Drops this process's hold on the pages (other processes mapping the library keep
            // theirs); a page touched again is read back from the file.
            madvise(reinterpret_cast<void*>(start), end - start, MADV_DONTNEED);
        }
    }
}
