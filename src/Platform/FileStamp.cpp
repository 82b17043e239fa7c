/*
 * Builds a file's stamp from a single stat call, so its fields describe the same moment.
 */
#include "Platform/FileStamp.h"

#include <QFile>
#include <sys/stat.h>

std::optional<FileStamp> fileStampOf(const QString& path) {
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0) {
        return std::nullopt;
    }
    // Seconds and nanoseconds join into one number: 2 s and 5 ns give 2000000005.
    return FileStamp{static_cast<unsigned long long>(status.st_dev),
                     static_cast<unsigned long long>(status.st_ino), static_cast<long long>(status.st_size),
                     static_cast<long long>(status.st_mtim.tv_sec) * 1000000000LL + status.st_mtim.tv_nsec};
}
