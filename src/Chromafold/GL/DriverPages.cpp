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
        if (fields.size() < 6 || !isDriverLibrary(fields[5])) {
            continue;
        }
        const QList<QByteArray> range = fields[0].split('-');
        bool startRead = false;
        bool endRead = false;
        const quintptr start = range.value(0).toULongLong(&startRead, 16);
        const quintptr end = range.value(1).toULongLong(&endRead, 16);
        if (startRead && endRead && end > start) {
            // Only a hint: pages written since loading (relocations) have no file to come back
            // from and stay; the others are read in again when touched.
            madvise(reinterpret_cast<void*>(start), end - start, MADV_PAGEOUT);
        }
    }
}
